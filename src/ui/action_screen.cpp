/*
 * Builds the screen of a running tournament: heading labels, the pair list and standings list, a
 * four-column grid of thirteen buttons and the web results box below. Ten of the buttons are
 * enabled only when two things hold: the ActionButtonStates last applied allows them, and makeLive
 * has marked them live once their screen exists. The two apply methods compute those states from
 * the form's current tournament, and showTournament refills the heading and lists and then applies
 * the no-round state. "Podaj Wynik", a double click or Enter in the pair list all emit
 * scoreRequested with the selected row.
 */
#include "ui/action_screen.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "core/dates.h"
#include "setup/setup_lines.h"
#include "ui/list_lines.h"
#include "ui/return_to_menu.h"
#include "ui/text.h"
#include "ui/tournament_end.h"
#include "ui/tournament_form.h"
#include "ui/web_results.h"
#include "ui/widgets.h"

namespace selvano::ui {
namespace {

// Doubles the label's current point size and makes it bold, so a 9-point font becomes 18-point.
void makeHeading(QLabel* heading) {
    QFont big = heading->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    heading->setFont(big);
}

// Creates the label through the shared label helper and then gives it the heading font.
QLabel* headingLabel(QWidget* parent, const char* name) {
    QLabel* created = label(parent, name);
    makeHeading(created);
    return created;
}

}  // namespace

ActionPanel::ActionPanel(TTournamentForm& form, QWidget* parent)
    : Panel(QStringLiteral("ActionPanel"), parent), form_(form) {
    // Names may have 199 characters: the label cuts them rather than widen the window.
    name_ = new ElidedLabel(this);
    // The elided label is created directly rather than through the label helper, so its object
    // name and heading font are set here by hand.
    name_->setObjectName(QStringLiteral("LName"));
    makeHeading(name_);
    round_ = headingLabel(this, "LRound");
    date_ = headingLabel(this, "LDate");
    lock_ = button(this, "Blokuj", QStringLiteral("Blokuj"));
    // A click on "Blokuj" leaves the focus where it was, to return there after unlocking.
    lock_->setFocusPolicy(Qt::TabFocus);
    // A way back to the main menu; the tournament waits for its continuation.
    backToMenu_ = button(this, "BackToMenu", QStringLiteral("Powrót do menu"));
    backToMenu_->setFocusPolicy(Qt::TabFocus);

    auto* pairCaption = new QLabel(QStringLiteral("Rozstawienie"), this);
    pairList_ = fixedPitchList(this, "PairList");
    auto* classificationCaption = new QLabel(QStringLiteral("Klasyfikacja Turnieju"), this);
    classificationCaption->setObjectName(QStringLiteral("Label7"));
    classificationList_ = fixedPitchList(this, "ClassificationList");
    // The standings are only looked at; Tab goes from the pair list to the buttons.
    classificationList_->setFocusPolicy(Qt::ClickFocus);

    newRound_ = button(this, "NewRoundAny", QStringLiteral("Nowa runda"));
    score_ = button(this, "Score", QStringLiteral("Podaj Wynik"));
    roundCancel_ = button(this, "RoundCancel", QStringLiteral("Anuluj rundę"));
    roundOk_ = button(this, "RoundOK", QStringLiteral("Akceptuj wyniki rundy"));
    handChange_ = button(this, "HandChange", QStringLiteral("Ręczna zmiana rozstawienia"));
    equal_ = button(this, "Equal", QStringLiteral("Wyrównania"));
    roundRepair_ = button(this, "RoundRepairB", QStringLiteral("Popraw wyniki poprzedniej rundy"));
    changeField_ = button(this, "AddPtT", QStringLiteral("Zmień skład turnieju"));
    endNoRanking_ = button(this, "TourEndNR", QStringLiteral("Zakończ Turniej (bez rankingu)"));
    endRanking_ = button(this, "TourEnd", QStringLiteral("Zakończ Turniej (ranking)"));
    // Not governed by the round states: the reports can be printed at any time.
    print_ = button(this, "PrintReports", QStringLiteral("Drukuj"));
    // Only shows the round to the players: no round state governs it.
    hall_ = button(this, "HallScreen", QStringLiteral("Ekran dla zawodników"));
    csvExport_ = button(this, "CsvExport", QStringLiteral("Eksport CSV"));

    auto* heading = new QHBoxLayout;
    heading->addWidget(name_, 1);
    heading->addSpacing(24);
    heading->addWidget(round_);
    heading->addSpacing(24);
    heading->addWidget(date_);
    heading->addWidget(lock_, 0, Qt::AlignTop);
    heading->addWidget(backToMenu_, 0, Qt::AlignTop);

    auto* pairs = new QVBoxLayout;
    pairs->addWidget(pairCaption);
    pairs->addWidget(pairList_, 1);
    auto* standings = new QVBoxLayout;
    standings->addWidget(classificationCaption);
    standings->addWidget(classificationList_, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(pairs, 1);
    lists->addLayout(standings, 1);

    // Button i goes to row i / 4 and column i % 4, so the thirteen buttons fill rows 0 to 2 and
    // csvExport_ (i = 12) sits alone at row 3, column 0.
    auto* buttons = new QGridLayout;
    const QList<QPushButton*> order = {
        newRound_,    score_,        roundCancel_, roundOk_, handChange_, equal_,    roundRepair_,
        changeField_, endNoRanking_, endRanking_,  print_,   hall_,       csvExport_};
    for (int i = 0; i < order.size(); ++i)
        buttons->addWidget(order[i], i / 4, i % 4);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    web_ = new WebResultsBox(form_, this);
    layout->addWidget(web_);

    // Buttons hidden while an archived tournament is edited keep their room,
    // so the rest stays in place.
    for (QWidget* keepsRoom :
         {static_cast<QWidget*>(endRanking_), static_cast<QWidget*>(backToMenu_)}) {
        // With the size kept while hidden, setArchivedEditMode can hide these two buttons without
        // the grid and heading closing the gap.
        QSizePolicy policy = keepsRoom->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        keepsRoom->setSizePolicy(policy);
    }

    // Nothing leads anywhere until its screen is installed.
    applyStates(ActionButtonStates{});
    // These five are outside the round states, so applyStates never touches them; they stay
    // disabled until makeLive enables them.
    lock_->setEnabled(false);
    print_->setEnabled(false);
    hall_->setEnabled(false);
    csvExport_->setEnabled(false);
    backToMenu_->setEnabled(false);

    // The filter lets Enter in the pair list request a score, like the Score button and a double
    // click do.
    pairList_->installEventFilter(this);
    connect(score_, &QPushButton::clicked, this,
            [this] { emit scoreRequested(selectedPairLine()); });
    connect(pairList_, &QListWidget::itemDoubleClicked, this,
            [this] { emit scoreRequested(selectedPairLine()); });
}

// Return and the keypad Enter both emit scoreRequested and return true, so the list never sees the
// key. Any other key or event goes on to Panel's filter.
bool ActionPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pairList_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit scoreRequested(selectedPairLine());
            return true;
        }
    }
    return Panel::eventFilter(watched, event);
}

// The screen is created without a parent and handed to the form first, and only then to the
// end-of-tournament and return-to-menu installers, which receive the screen already in place.
ActionPanel* ActionPanel::install(TTournamentForm& form) {
    auto* screen = new ActionPanel(form);
    form.installPanel(screen);
    installTournamentEnd(form, *screen);
    installReturnToMenu(form, *screen);
    return screen;
}

// Without a current tournament the default states are applied, which leaves the governed buttons
// as those defaults say.
void ActionPanel::applyNoRoundState() {
    const tournament_* tournament = form_.state().current_tournament.get();
    applyStates(tournament != nullptr ? no_round_state(*tournament) : ActionButtonStates{});
}

// The round state also takes the form's score array, so applying it again after a score is entered
// can switch the acceptance button on.
void ActionPanel::applyRoundState() {
    const AppState& state = form_.state();
    const tournament_* tournament = state.current_tournament.get();
    applyStates(tournament != nullptr ? round_state(*tournament, state.score_array)
                                      : ActionButtonStates{});
}

// Requires a current tournament, because the pointer is dereferenced unchecked; passes an empty
// round label.
void ActionPanel::showStartedTournament() {
    showTournament(start_classification_lines(*form_.state().current_tournament), {});
}

// Requires a current tournament. The pair list is emptied because the screen is now between
// rounds, and the no-round state is applied after the lists are refilled.
void ActionPanel::showTournament(const std::vector<std::string>& standingsLines,
                                 const std::string& roundLabel) {
    const tournament_& tournament = *form_.state().current_tournament;
    name_->setFullText(toQt(tournament.name));
    date_->setText(toQt(format_date(tournament.date)));
    round_->setText(toQt(roundLabel));
    pairList_->clear();
    showStandingsLines(standingsLines);
    applyNoRoundState();
    web_->followTournament();
}

// Visibility only; the hidden buttons keep their space in the layout through the size policy set
// in the constructor.
void ActionPanel::setArchivedEditMode(bool editing) {
    endRanking_->setVisible(!editing);
    backToMenu_->setVisible(!editing);  // "Zatwierdź zmiany" is the way back then
    endNoRanking_->setText(editing ? QStringLiteral("Zatwierdź zmiany")
                                   : QStringLiteral("Zakończ Turniej (bez rankingu)"));
}

// Every change of the round that writes web pages redraws a list here
// afterwards; the page server then serves what was written (a look at each
// page's file, a read only of those that changed).
void ActionPanel::showPairLines(const std::vector<std::string>& lines) {
    showLines(*pairList_, lines);
    web_->reloadPages();
}

void ActionPanel::showStandingsLines(const std::vector<std::string>& lines) {
    showLines(*classificationList_, lines);
    web_->reloadPages();
}

// A list can have a current row with nothing selected, so the row counts only when its item is
// also selected; otherwise the result is -1.
int ActionPanel::selectedPairLine() const {
    const QListWidgetItem* current = pairList_->currentItem();
    return current != nullptr && current->isSelected() ? pairList_->currentRow() : -1;
}

// The five buttons outside the round states are enabled at once; any other button is re-evaluated
// against the stored states_, so it picks up the state already in force when it becomes live.
void ActionPanel::makeLive(QPushButton* button) {
    live_.insert(button);
    if (button == lock_ || button == print_ || button == hall_ || button == csvExport_ ||
        button == backToMenu_)
        button->setEnabled(true);  // not governed by the round states
    else
        applyStates(states_);
}

// states_ is kept so that makeLive can reapply the same states later without recomputing them.
void ActionPanel::applyStates(const ActionButtonStates& states) {
    states_ = states;
    const std::pair<QPushButton*, bool> buttons[] = {
        {score_, states.score},
        {roundOk_, states.round_ok},
        {roundCancel_, states.round_cancel},
        {handChange_, states.hand_change},
        {newRound_, states.new_round},
        {roundRepair_, states.round_repair},
        {equal_, states.equal},
        {changeField_, states.change_field},
        {endNoRanking_, states.end_no_ranking},
        {endRanking_, states.end_ranking},
    };
    // A button is enabled only when its state is on and it is live; for example, score_ with
    // states.score true stays disabled until makeLive(score_) is called.
    for (const auto& [button, on] : buttons)
        button->setEnabled(on && live_.contains(button));
}

}  // namespace selvano::ui
