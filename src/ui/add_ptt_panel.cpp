/*
 * Runs the change-of-field screen. The register list on the left feeds admit, and the field list
 * on the right feeds withdraw and the rank-change dialog. Each change goes through a core function
 * on form_.state() before the lists and the count label are touched. install must run after the
 * action panel exists, and open must run before the lists mean anything, because admit and
 * withdraw pass a list row on as an index. Leaving hands the saved tournament's standings and
 * pairings to action_, and the player database reports its return through a signal that is
 * connected only once.
 */
#include "ui/add_ptt_panel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/names.h"
#include "pairing/start_number_tips.h"
#include "register/player_database.h"
#include "round/field_change.h"
#include "round/field_return.h"
#include "setup/setup_lines.h"
#include "storage/tournament_files.h"
#include "ui/action_screen.h"
#include "ui/fixed_pitch_list.h"
#include "ui/guard.h"
#include "ui/players_screen.h"
#include "ui/rank_change_panel.h"
#include "ui/start_number_tips.h"
#include "ui/text.h"
#include "ui/tournament_form.h"

namespace selvano::ui {
namespace {

// The button is parented to the panel, so Qt deletes it with the panel, and it gets an object name
// apart from its Polish caption.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* pushButton = new QPushButton(caption, parent);
    pushButton->setObjectName(QString::fromLatin1(name));
    return pushButton;
}

QListWidget* list(QWidget* parent, const char* name) {
    return fixedPitchList(parent, name);
}

// The selected line, -1 when none.
int selectedRow(const QListWidget* listWidget) {
    const QListWidgetItem* current = listWidget->currentItem();
    // A current item that is not selected counts as no choice, so after withdraw clears the
    // current row this returns -1 rather than a stale row.
    return current != nullptr && current->isSelected() ? listWidget->currentRow() : -1;
}

// Two or fewer participants cannot lose one more.
bool canWithdraw(int count) {
    // Example: with 3 participants the delete button stays live; once one leaves, 2 remain and it
    // is disabled.
    return count > 2;
}

}  // namespace

AddPtTPanel::AddPtTPanel(TTournamentForm& form, ActionPanel& action, QWidget* parent)
    : Panel(QStringLiteral("AddPtTPanel"), parent), form_(form), action_(action) {
    auto* allCaption = new QLabel(QStringLiteral("Wszyscy zawodnicy"), this);
    allPlayers_ = list(this, "AllPlayerTList");
    auto* fieldCaption = new QLabel(QStringLiteral("Zawodnicy w turnieju:"), this);
    fieldCaption->setObjectName(QStringLiteral("Label9"));
    playersNo_ = new QLabel(QStringLiteral("0"), this);
    playersNo_->setObjectName(QStringLiteral("PlayersNoTLabel"));
    QFont bold = playersNo_->font();
    bold.setBold(true);
    playersNo_->setFont(bold);
    tourPlayers_ = list(this, "TourPlayerTList");

    newPlayer_ = button(this, "NewPlayerB", QStringLiteral("Nowy zawodnik"));
    add_ = button(this, "AddPtTB", QStringLiteral("Dodaj zawodnika"));
    rankChange_ = button(this, "RankChangeTButton", QStringLiteral("Zmień ranking"));
    delete_ = button(this, "DeletePftB", QStringLiteral("Usuń zawodnika"));
    back_ = button(this, "BackToTour", QStringLiteral("Powrót do turnieju"));

    // The two lists get equal stretch, so each takes half the width, and the button grid below
    // keeps its natural height.
    auto* left = new QVBoxLayout;
    left->addWidget(allCaption);
    left->addWidget(allPlayers_, 1);
    auto* fieldHeading = new QHBoxLayout;
    fieldHeading->addWidget(fieldCaption);
    fieldHeading->addWidget(playersNo_);
    fieldHeading->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addLayout(fieldHeading);
    right->addWidget(tourPlayers_, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(right, 1);

    auto* buttons = new QGridLayout;
    buttons->addWidget(add_, 0, 0);
    buttons->addWidget(delete_, 0, 1);
    buttons->addWidget(rankChange_, 0, 2);
    buttons->addWidget(newPlayer_, 1, 0);
    buttons->addWidget(back_, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    // Without these filters Enter would reach the lists themselves; eventFilter intercepts it
    // first.
    allPlayers_->installEventFilter(this);
    tourPlayers_->installEventFilter(this);
    connect(allPlayers_, &QListWidget::itemDoubleClicked, this, [this] { admit(); });
    connect(tourPlayers_, &QListWidget::itemDoubleClicked, this, [this] { withdraw(); });
    connect(add_, &QPushButton::clicked, this, [this] { admit(); });
    connect(delete_, &QPushButton::clicked, this, [this] { withdraw(); });
    connect(rankChange_, &QPushButton::clicked, this, [this] { openRankChange(); });
    connect(newPlayer_, &QPushButton::clicked, this, [this] { openPlayerDatabase(); });
    connect(back_, &QPushButton::clicked, this, [this] { backToTournament(); });
}

AddPtTPanel* AddPtTPanel::install(TTournamentForm& form) {
    // The screen needs the action panel both to return to and for its change-field button, so
    // installing before it is reported by the throw.
    auto* action = qobject_cast<ActionPanel*>(form.panel(QStringLiteral("ActionPanel")));
    if (action == nullptr)
        throw std::logic_error("the action panel is installed before the change of the field");
    auto* screen = new AddPtTPanel(form, *action);
    form.installPanel(screen);
    connect(action->changeFieldButton(), &QPushButton::clicked, screen,
            [screen] { screen->open(); });
    // The button is made live only once it opens this screen.
    action->makeLive(action->changeFieldButton());
    return screen;
}

bool AddPtTPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both Return and keypad Enter are handled; returning true stops the list from also
        // processing the key.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == allPlayers_) {
                admit();
                return true;
            }
            if (watched == tourPlayers_) {
                withdraw();
                return true;
            }
        }
    }
    return Panel::eventFilter(watched, event);
}

void AddPtTPanel::open() {
    // With no tournament loaded there is no field to show, so the screen stays hidden.
    if (!form_.state().current_tournament)
        return;
    form_.showOnly(objectName());
    // The register is sorted in place before listing, so row n of allPlayers_ is element n of
    // register_list.players, the row admit passes on.
    sort_register(form_.state().register_list.players);
    refillRegisterList();
    refillField();
    showFieldSize();
    // The delete button is re-enabled on every opening, whatever the field size.
    delete_->setEnabled(true);
    allPlayers_->setFocus();
}

void AddPtTPanel::refillRegisterList() {
    allPlayers_->clear();
    const AppState& state = form_.state();
    for (const auto& player : state.register_list.players)
        allPlayers_->addItem(toQt(all_player_line(*player, state.settings)));
}

void AddPtTPanel::refillField() {
    tourPlayers_->clear();
    for (const auto& participant : form_.state().current_tournament->participants)
        tourPlayers_->addItem(toQt(tour_player_line(*participant)));
    // The tips are laid over the rows just filled, so this call must follow the loop.
    showStartNumberTips(*tourPlayers_, field_tips(*form_.state().current_tournament));
}

void AddPtTPanel::showFieldSize() {
    playersNo_->setText(QString::number(form_.state().current_tournament->count()));
}

void AddPtTPanel::admit() {
    Messages& messages = form_.services().messages;
    guarded(messages, [&] {
        AppState& state = form_.state();
        // This runs inside guarded, so a throw from player_to_admit ends the step before either
        // list is changed.
        player_& player = player_to_admit(state, selectedRow(allPlayers_));
        if (const auto question = admission_question(state)) {
            // Declining leaves the state and both lists untouched.
            if (!messages.confirm(toQt(*question)))
                return;
        }
        const participant_& joined = admit_player(state, player);
        // Only the new participant's line is added; the rest of the field list is not rebuilt.
        tourPlayers_->addItem(toQt(tour_player_line(joined)));
        showFieldSize();
        delete_->setEnabled(canWithdraw(state.current_tournament->count()));
    });
}

void AddPtTPanel::withdraw() {
    Messages& messages = form_.services().messages;
    guarded(messages, [&] {
        AppState& state = form_.state();
        // The row is read once and used both for the state and for takeItem, so the removed line
        // is the one whose participant left.
        const int row = selectedRow(tourPlayers_);
        participant_& leaver = participant_to_withdraw(state, row);
        if (const auto question = withdrawal_question(state, leaver)) {
            if (!messages.confirm(toQt(*question)))
                return;
        }
        // The state changes first; the list line is removed only if withdraw_participant returns
        // without throwing.
        withdraw_participant(state, leaver);
        // takeItem hands ownership of the item to the caller, so it is deleted here.
        delete tourPlayers_->takeItem(row);
        // Clearing the current row makes selectedRow return -1, so a second Enter cannot act on
        // the neighbouring line that moved into place.
        tourPlayers_->setCurrentRow(-1);
        showFieldSize();
        delete_->setEnabled(canWithdraw(state.current_tournament->count()));
    });
}

void AddPtTPanel::openRankChange() {
    const int row = selectedRow(tourPlayers_);
    tournament_* tournament = form_.state().current_tournament.get();
    // The row is used as an index into participants, so it is checked against count before the
    // subscript.
    if (row < 0 || tournament == nullptr || row >= tournament->count())
        return;
    auto* dialog = qobject_cast<RankChangePanel*>(form_.panel(QStringLiteral("RankChangePanel")));
    if (dialog == nullptr)
        return;
    participant_& participant = *tournament->participants[static_cast<size_t>(row)];
    bool allowed = false;
    // allowed becomes true only if check_rank_change_allowed returns; a throw skips the assignment
    // and the dialog stays closed.
    guarded(form_.services().messages, [&] {
        check_rank_change_allowed(participant);
        allowed = true;
    });
    if (allowed)
        dialog->open(participant, row, tourPlayers_, this);
}

void AddPtTPanel::openPlayerDatabase() {
    auto* players = qobject_cast<PlayersPanel*>(form_.panel(QStringLiteral("PlayersPanel")));
    if (players == nullptr)
        return;
    // The handler is connected on the first visit only; connecting on every visit would refill the
    // list once per earlier visit.
    if (!playersConnected_) {
        // The database also serves the new-tournament screen; only a visit
        // that started here comes back here.
        connect(players, &PlayersPanel::closedToCaller, this, [this] {
            if (!awaitingPlayers_)
                return;
            awaitingPlayers_ = false;
            refillRegisterList();  // new players sorted in, or the ones dropped gone
            allPlayers_->setFocus();
        });
        playersConnected_ = true;
    }
    // Set before opening, so the closedToCaller emitted when this visit ends is recognised as this
    // screen's.
    awaitingPlayers_ = true;
    players->openFromTournament(kCallerChangeOfField, objectName());
}

void AddPtTPanel::backToTournament() {
    Messages& messages = form_.services().messages;
    guarded(messages, [&] {
        AppState& state = form_.state();
        // The callback stages the current tournament of the state it is given into the file commit
        // that return_to_tournament supplies.
        const FieldReturn back = return_to_tournament(
            state, form_.services().data_dir, [](FileCommit& files, const AppState& saved) {
                stage_tournament(files, *saved.current_tournament);
            });
        // Both lists are emptied here because open refills them on the next visit.
        allPlayers_->clear();
        tourPlayers_->clear();
        form_.showOnly(action_.objectName());
        action_.showStandingsLines(back.standings_lines);
        // With a round open the pairings are shown and the round controls applied; otherwise the
        // panel is set for no round.
        if (state.round_open) {
            action_.showPairLines(back.pair_lines);
            action_.applyRoundState();
        } else {
            action_.applyNoRoundState();
        }
        // Failures are reported after the action panel is already showing, so the error appears
        // over the restored tournament.
        if (!back.failures.empty())
            messages.error(toQt(back.failures.text()));
    });
}

}  // namespace selvano::ui
