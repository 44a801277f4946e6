#include "ui/action_screen.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dates.h"
#include "setup/setup_lines.h"
#include "ui/style.h"
#include "ui/text.h"
#include "ui/tournament_end.h"
#include "ui/tournament_form.h"

namespace selvano::ui {
namespace {

QLabel* headingLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont big = label->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    label->setFont(big);
    return label;
}

QListWidget* fixedPitchList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setFont(listFont());
    return list;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* pushButton = new QPushButton(caption, parent);
    pushButton->setObjectName(QString::fromLatin1(name));
    return pushButton;
}

}  // namespace

ActionPanel::ActionPanel(TTournamentForm& form, QWidget* parent)
    : Panel(QStringLiteral("ActionPanel"), parent), form_(form) {
    name_ = headingLabel(this, "LName");
    round_ = headingLabel(this, "LRound");
    date_ = headingLabel(this, "LDate");
    lock_ = button(this, "Blokuj", QStringLiteral("Blokuj"));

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

    auto* heading = new QHBoxLayout;
    heading->addWidget(name_);
    heading->addSpacing(24);
    heading->addWidget(round_);
    heading->addSpacing(24);
    heading->addWidget(date_);
    heading->addStretch(1);
    heading->addWidget(lock_, 0, Qt::AlignTop);

    auto* pairs = new QVBoxLayout;
    pairs->addWidget(pairCaption);
    pairs->addWidget(pairList_, 1);
    auto* standings = new QVBoxLayout;
    standings->addWidget(classificationCaption);
    standings->addWidget(classificationList_, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(pairs, 1);
    lists->addLayout(standings, 1);

    auto* buttons = new QGridLayout;
    const QList<QPushButton*> order = {newRound_,     score_,     roundCancel_, roundOk_,
                                       handChange_,   equal_,     roundRepair_, changeField_,
                                       endNoRanking_, endRanking_};
    for (int i = 0; i < order.size(); ++i)
        buttons->addWidget(order[i], i / 4, i % 4);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    pairList_->installEventFilter(this);
    connect(score_, &QPushButton::clicked, this,
            [this] { emit scoreRequested(selectedPairLine()); });
    connect(pairList_, &QListWidget::itemDoubleClicked, this,
            [this] { emit scoreRequested(selectedPairLine()); });
}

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

ActionPanel* ActionPanel::install(TTournamentForm& form) {
    auto* screen = new ActionPanel(form);
    form.installPanel(screen);
    installTournamentEnd(form, *screen);
    return screen;
}

void ActionPanel::applyNoRoundState() {
    const tournament_* tournament = form_.state().current_tournament.get();
    applyStates(tournament != nullptr ? no_round_state(*tournament) : ActionButtonStates{});
}

void ActionPanel::applyRoundState() {
    const AppState& state = form_.state();
    const tournament_* tournament = state.current_tournament.get();
    applyStates(tournament != nullptr ? round_state(*tournament, state.score_array)
                                      : ActionButtonStates{});
}

void ActionPanel::showStartedTournament() {
    showTournament(start_classification_lines(*form_.state().current_tournament), {});
}

void ActionPanel::showTournament(const std::vector<std::string>& standingsLines,
                                 const std::string& roundLabel) {
    const tournament_& tournament = *form_.state().current_tournament;
    name_->setText(toQt(tournament.name));
    date_->setText(toQt(format_date(tournament.date)));
    round_->setText(toQt(roundLabel));
    pairList_->clear();
    showStandingsLines(standingsLines);
    applyNoRoundState();
}

void ActionPanel::showPairLines(const std::vector<std::string>& lines) {
    pairList_->clear();
    for (const std::string& line : lines)
        pairList_->addItem(toQt(line));
}

void ActionPanel::showStandingsLines(const std::vector<std::string>& lines) {
    classificationList_->clear();
    for (const std::string& line : lines)
        classificationList_->addItem(toQt(line));
}

int ActionPanel::selectedPairLine() const {
    const QListWidgetItem* current = pairList_->currentItem();
    return current != nullptr && current->isSelected() ? pairList_->currentRow() : -1;
}

void ActionPanel::applyStates(const ActionButtonStates& states) {
    score_->setEnabled(states.score);
    roundOk_->setEnabled(states.round_ok);
    roundCancel_->setEnabled(states.round_cancel);
    handChange_->setEnabled(states.hand_change);
    newRound_->setEnabled(states.new_round);
    roundRepair_->setEnabled(states.round_repair);
    equal_->setEnabled(states.equal);
    changeField_->setEnabled(states.change_field);
    endNoRanking_->setEnabled(states.end_no_ranking);
    endRanking_->setEnabled(states.end_ranking);
}

}  // namespace selvano::ui
