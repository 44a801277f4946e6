/*
 * Builds and runs the setup screen of a new tournament: the register list on the left, the field
 * on the right, a name edit and six buttons. Opening it empties both lists and the name, then
 * loads the register through open_setup. Adding and removing keep the field list row for row in
 * step with the tournament's participants. Every change recounts the field and decides again
 * whether the start button is enabled. Starting saves through start_and_save_tournament and moves
 * to the action panel; cancelling goes back to the main menu.
 */
#include "ui/tournament_screen.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "round/start_and_save.h"
#include "setup/field.h"
#include "setup/setup_lines.h"
#include "setup/start.h"
#include "ui/action_screen.h"
#include "ui/guard.h"
#include "ui/list_lines.h"
#include "ui/main_menu.h"
#include "ui/players_screen.h"
#include "ui/rank_change_panel.h"
#include "ui/text.h"
#include "ui/tournament_form.h"
#include "ui/widgets.h"

namespace selvano::ui {
namespace {

// The selected line, -1 when none.
int selectedRow(const QListWidget* listWidget) {
    const QListWidgetItem* current = listWidget->currentItem();
    // An item can stay current after clearSelection, so both checks are needed. For example, after
    // Enter has run past the last free line, a current item remains but -1 is returned.
    return current != nullptr && current->isSelected() ? listWidget->currentRow() : -1;
}

}  // namespace

TournamentPanel::TournamentPanel(TTournamentForm& form, QWidget* parent)
    : Panel(QStringLiteral("TournamentPanel"), parent), form_(form) {
    auto* allCaption = new QLabel(QStringLiteral("Wszyscy zawodnicy"), this);
    allPlayers_ = fixedPitchList(this, "AllPlayerList");
    auto* fieldCaption = new QLabel(QStringLiteral("Zawodnicy w turnieju:"), this);
    playersNo_ = new QLabel(QStringLiteral("0"), this);
    playersNo_->setObjectName(QStringLiteral("PlayersNoLabel"));
    tourPlayers_ = fixedPitchList(this, "TourPlayerList");
    auto* nameCaption = new QLabel(QStringLiteral("Nazwa Turnieju"), this);
    tourName_ = new QLineEdit(this);
    tourName_->setObjectName(QStringLiteral("TourName"));

    addPlayer_ = button(this, "AddPlayerT", QStringLiteral("Dodaj zawodnika"));
    deletePlayer_ = button(this, "DeletePlayerT", QStringLiteral("Usuń zawodnika"));
    rankChange_ = button(this, "RankChange", QStringLiteral("Zmień ranking"));
    newPlayer_ = button(this, "NewPlayerT", QStringLiteral("Nowy zawodnik"));
    ok_ = button(this, "TourOK", QStringLiteral("Rozpocznij Turniej"));
    cancel_ = button(this, "TourCancel", QStringLiteral("Anuluj"));

    auto* name = new QHBoxLayout;
    name->addWidget(nameCaption);
    name->addWidget(tourName_, 1);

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
    // Equal stretch factors let the two lists share the width evenly.
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(right, 1);

    auto* buttons = new QGridLayout;
    buttons->addWidget(addPlayer_, 0, 0);
    buttons->addWidget(deletePlayer_, 0, 1);
    buttons->addWidget(rankChange_, 0, 2);
    buttons->addWidget(newPlayer_, 1, 0);
    buttons->addWidget(ok_, 1, 1);
    buttons->addWidget(cancel_, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    // These filters let eventFilter catch Enter on the two lists before the list widgets handle
    // it.
    allPlayers_->installEventFilter(this);
    tourPlayers_->installEventFilter(this);
    connect(allPlayers_, &QListWidget::itemDoubleClicked, this, [this] { addToField(); });
    connect(tourPlayers_, &QListWidget::itemDoubleClicked, this, [this] { removeFromField(); });
    // The start rule depends on the name as well as the field, so it is checked again on every
    // keystroke.
    connect(tourName_, &QLineEdit::textChanged, this, [this] { applyStartRule(); });
    // Enter in the name starts the tournament when "OK" could be pressed.
    connect(tourName_, &QLineEdit::returnPressed, this, [this] {
        if (ok_->isEnabled())
            ok_->click();
    });
    connect(addPlayer_, &QPushButton::clicked, this, [this] { addToField(); });
    connect(deletePlayer_, &QPushButton::clicked, this, [this] { removeFromField(); });
    connect(rankChange_, &QPushButton::clicked, this, [this] { openRankChange(); });
    connect(newPlayer_, &QPushButton::clicked, this, [this] { openPlayerDatabase(); });
    connect(ok_, &QPushButton::clicked, this, [this] { startTournament(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelSetup(); });
}

// Replaces the placeholder panel of the same object name and makes the main menu's tournament
// button open this screen.
TournamentPanel* TournamentPanel::install(TTournamentForm& form) {
    auto* screen = new TournamentPanel(form);
    form.installPanel(screen);
    QPushButton* menuButton = form.mainMenu()->tournamentButton();
    menuButton->setEnabled(true);
    connect(menuButton, &QPushButton::clicked, screen, [screen] { screen->open(); });
    return screen;
}

void TournamentPanel::open() {
    form_.showOnly(objectName());
    // The start button stays off while loading; showFieldSize decides it again at the end of open.
    ok_->setEnabled(false);
    allPlayers_->clear();
    tourPlayers_->clear();
    Messages& messages = form_.services().messages;
    guarded(messages, [&] {
        const Services& services = form_.services();
        const RegisterLoad load = open_setup(form_.state(), services.data_dir, services.clock);
        const std::string notice = register_load_notice(form_.state().register_list);
        if (!load.error.empty() || !notice.empty())
            messages.error(toQt(notice));
    });
    // Runs after the guarded block, so the list shows whatever register open_setup left in the
    // state.
    refillRegisterList();
    tourName_->clear();
    showFieldSize();
    allPlayers_->setFocus();
}

void TournamentPanel::refillRegisterList() {
    const AppState& state = form_.state();
    std::vector<std::string> lines;
    lines.reserve(state.register_list.players.size());
    // One line per register player, in register order, formatted with the current settings.
    for (const auto& player : state.register_list.players)
        lines.push_back(all_player_line(*player, state.settings));
    // Players back from the database are sorted in among the lines shown.
    showLines(*allPlayers_, lines);
}

bool TournamentPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and keypad Enter both count. Returning true keeps the list from handling the key
        // as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == allPlayers_) {
                addToFieldAndMoveOn();
                return true;
            }
            if (watched == tourPlayers_) {
                removeFromFieldAfterAsking();
                return true;
            }
        }
    }
    return Panel::eventFilter(watched, event);
}

void TournamentPanel::addToField() {
    guarded(form_.services().messages, [&] {
        // The selected register row, or -1, goes to add_to_field. The new line is appended, so
        // field rows keep matching participants by index, which removeFromFieldAfterAsking and
        // openRankChange rely on.
        const participant_& added = add_to_field(form_.state(), selectedRow(allPlayers_));
        tourPlayers_->addItem(toQt(tour_player_line(added)));
        showFieldSize();
    });
}

void TournamentPanel::addToFieldAndMoveOn() {
    // A refused add leaves the count unchanged, which is how a refusal is told from a success.
    const int before = tourPlayers_->count();
    addToField();
    if (tourPlayers_->count() == before)
        return;  // refused, and the message said why
    // Enter, Enter, Enter adds a run of players.
    const int next = next_line_outside_field(form_.state(), selectedRow(allPlayers_));
    if (next < 0)
        allPlayers_->clearSelection();
    else
        allPlayers_->setCurrentRow(next);
}

void TournamentPanel::removeFromField() {
    guarded(form_.services().messages, [&] {
        // The list line is deleted only after remove_from_field has returned, so a line and its
        // participant go together.
        const int row = selectedRow(tourPlayers_);
        remove_from_field(form_.state(), row);
        delete tourPlayers_->takeItem(row);
        // Leaves no current row, so a following Enter or delete does not act on the line that
        // moved up.
        tourPlayers_->setCurrentRow(-1);
        showFieldSize();
    });
}

// Enter lands on the field list easily while adding players: it removes one
// only when the director says so.
void TournamentPanel::removeFromFieldAfterAsking() {
    const int row = selectedRow(tourPlayers_);
    const tournament_* tournament = form_.state().current_tournament.get();
    // The row is checked before it indexes participants. Without a valid row nobody is named, and
    // removeFromField goes on without a question.
    if (row >= 0 && tournament != nullptr && row < tournament->count()) {
        const player_& player = *tournament->participants[static_cast<size_t>(row)]->player;
        if (!form_.services().messages.confirm(
                QStringLiteral("Na pewno usunąć wybranego zawodnika (") + toQt(player.first_name) +
                QLatin1Char(' ') + toQt(player.surname) + QStringLiteral(")?")))
            return;
    }
    removeFromField();
}

void TournamentPanel::openRankChange() {
    const int row = selectedRow(tourPlayers_);
    tournament_* tournament = form_.state().current_tournament.get();
    // Does nothing, quietly, without a selected field row inside the tournament's count.
    if (row < 0 || tournament == nullptr || row >= tournament->count())
        return;
    auto* dialog = qobject_cast<RankChangePanel*>(form_.panel(QStringLiteral("RankChangePanel")));
    if (dialog == nullptr)
        return;
    dialog->open(*tournament->participants[static_cast<size_t>(row)], row, tourPlayers_, this);
}

void TournamentPanel::openPlayerDatabase() {
    auto* players = qobject_cast<PlayersPanel*>(form_.panel(QStringLiteral("PlayersPanel")));
    if (players == nullptr)
        return;
    // The connection is made once, on first use, so repeated visits do not add handlers that would
    // refill the list twice.
    if (!playersConnected_) {
        // The database also serves the change-of-field screen; only a visit
        // that started here comes back here.
        connect(players, &PlayersPanel::closedToCaller, this, [this] {
            if (!awaitingPlayers_)
                return;
            awaitingPlayers_ = false;
            refillRegisterList();  // new players sorted in; the field is untouched
            allPlayers_->setFocus();
        });
        playersConnected_ = true;
    }
    // Set before opening, so the closedToCaller handler can tell this visit from one started by
    // another screen.
    awaitingPlayers_ = true;
    players->openFromTournament(kCallerNewTournament, objectName());
}

void TournamentPanel::startTournament() {
    Messages& messages = form_.services().messages;
    // A name the code page cannot hold stops here, with textForLogic's message, before anything is
    // saved.
    const auto typed = textForLogic(tourName_->text(), messages);
    if (!typed)
        return;
    // A copy that start_and_save_tournament may rewrite; comparing it with typed afterwards shows
    // whether it did.
    std::string name = *typed;
    bool started = false;
    WriteFailures failures;
    guarded(messages, [&] {
        const Services& services = form_.services();
        failures =
            start_and_save_tournament(form_.state(), services.data_dir, services.clock, name);
        // Reached only when the call returns. Files that failed to write still count as a start
        // and are reported after the switch.
        started = true;
    });
    // Blanks are already underscores, also when the start was refused later.
    if (name != *typed)
        tourName_->setText(toQt(name));
    if (!started)
        return;
    auto* action = qobject_cast<ActionPanel*>(form_.panel(QStringLiteral("ActionPanel")));
    // Without an ActionPanel of that class, the switch to it still happens.
    if (action != nullptr)
        action->showStartedTournament();
    form_.showOnly(QStringLiteral("ActionPanel"));
    if (!failures.empty())
        messages.error(toQt(failures.text()));
}

void TournamentPanel::cancelSetup() {
    // The name edit keeps its text here; open clears it on the next visit.
    cancel_setup(form_.state());
    allPlayers_->clear();
    tourPlayers_->clear();
    form_.showOnly(QStringLiteral("MainPanel"));
}

void TournamentPanel::showFieldSize() {
    const tournament_* tournament = form_.state().current_tournament.get();
    // Shows 0 when there is no tournament.
    playersNo_->setText(QString::number(tournament != nullptr ? tournament->count() : 0));
    applyStartRule();
}

void TournamentPanel::applyStartRule() {
    const tournament_* tournament = form_.state().current_tournament.get();
    if (tournament == nullptr) {
        ok_->setEnabled(false);
        return;
    }
    // A character the code page cannot hold is not blank; the start refuses it.
    const auto name = toCp1250(tourName_->text());
    // For example, a name made only of "€" is checked as "?", not as an empty name.
    const std::string visible = name ? *name : std::string("?");
    ok_->setEnabled(start_allowed(*tournament, visible));
}

}  // namespace selvano::ui
