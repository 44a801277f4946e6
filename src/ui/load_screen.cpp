/*
 * Runs the panel that loads a saved tournament by name, either to continue it as the current
 * tournament or to add it to the archive list. open() records which of the two in the state,
 * disables the calling panel, lists the saved tournaments and loads the settings. load() reads the
 * typed name and calls the matching storage function. Into the archive, it closes back over the
 * caller and emits loadedIntoArchive; to continue, it switches to the action panel. Every way out
 * enables both calling panels, since the panel does not keep which one opened it.
 */
#include "ui/load_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/settings_file.h"
#include "register/register_files.h"
#include "round/acceptance.h"
#include "round/open_round.h"
#include "round/score_entry.h"
#include "round/standings.h"
#include "storage/continue_tournament.h"
#include "storage/saved_tournaments.h"
#include "storage/tournament_files.h"
#include "ui/action_screen.h"
#include "ui/dialog_prompt.h"
#include "ui/guard.h"
#include "ui/main_menu.h"
#include "ui/text.h"
#include "ui/tournament_form.h"
#include "ui/widgets.h"

namespace selvano::ui {
namespace {

const QString kMainPanel = QStringLiteral("MainPanel");
const QString kDatabasePanel = QStringLiteral("DatabasePanel");

// A panel that is not installed is skipped.
void setPanelEnabled(TTournamentForm& form, const QString& name, bool enabled) {
    if (QWidget* panel = form.panel(name))
        panel->setEnabled(enabled);
}

}  // namespace

LoadPanel::LoadPanel(TTournamentForm& form, QWidget* parent)
    : Panel(QStringLiteral("LoadPanel"), parent), form_(form) {
    auto* caption = new QLabel(QStringLiteral("Nazwa turnieju"), this);
    name_ = edit(this, "NameE");
    auto* savedCaption = new QLabel(QStringLiteral("Zapisane turnieje"), this);
    saved_ = fixedPitchList(this, "SavedTourList");
    ok_ = button(this, "LoadOK", QStringLiteral("Wczytaj"));
    ok_->setDefault(true);
    cancel_ = button(this, "LoadCancel", QStringLiteral("Anuluj"));

    auto* name = new QHBoxLayout;
    name->addWidget(caption);
    name->addWidget(name_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addWidget(savedCaption);
    layout->addWidget(saved_, 1);
    layout->addLayout(buttons);

    // "Wczytaj" is the default button: Enter in the name loads.
    connect(name_, &QLineEdit::returnPressed, this, &LoadPanel::load);
    connect(ok_, &QPushButton::clicked, this, &LoadPanel::load);
    connect(cancel_, &QPushButton::clicked, this, &LoadPanel::cancel);
    setEscapeButton(cancel_);
    // A double click or Enter on a saved tournament loads it by its name.
    saved_->installEventFilter(this);
    connect(saved_, &QListWidget::itemDoubleClicked, this, [this] { loadSelected(); });
}

bool LoadPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == saved_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            loadSelected();
            return true;
        }
    }
    return Panel::eventFilter(watched, event);
}

void LoadPanel::refillSaved() {
    saved_->clear();
    for (const SavedTournament& each : list_saved_tournaments(form_.services().data_dir)) {
        // The date first keeps the column straight whatever the name's length.
        const std::string date = each.date.empty() ? std::string(10, ' ') : each.date;
        QString line = toQt(date + "  " + each.name);
        if (each.ended)
            line += QStringLiteral("  (zakończony)");
        auto* item = new QListWidgetItem(line, saved_);
        // The item keeps the bare name under UserRole, because the shown text also carries the
        // date and the "zakończony" mark.
        item->setData(Qt::UserRole, toQt(each.name));
    }
}

void LoadPanel::loadSelected() {
    const QListWidgetItem* item = saved_->currentItem();
    // A current item that is not selected counts as none, so Enter does nothing then.
    if (item == nullptr || !item->isSelected())
        return;
    // The picked name goes through the edit box and load(), so it is cut and checked exactly as a
    // typed one.
    name_->setText(item->data(Qt::UserRole).toString());
    load();
}

LoadPanel* LoadPanel::install(TTournamentForm& form) {
    auto* screen = new LoadPanel(form);
    form.installPanel(screen);
    QPushButton* menuButton = form.mainMenu()->loadButton();
    menuButton->setEnabled(true);
    connect(menuButton, &QPushButton::clicked, screen, [screen] { screen->openToContinue(); });
    return screen;
}

void LoadPanel::openToContinue() {
    open(false, kMainPanel);
}

void LoadPanel::openForArchive() {
    open(true, kDatabasePanel);
}

void LoadPanel::open(bool intoArchive, const QString& callingPanel) {
    // load() reads this flag later, so it is set again on each opening.
    form_.state().load_into_archive = intoArchive;
    name_->clear();
    refillSaved();
    setPanelEnabled(form_, callingPanel, false);  // stays visible below
    show();
    name_->setFocus();
    // The settings are loaded after the panel is shown; when loading throws, guarded reports it
    // and the panel stays open.
    guarded(form_.services().messages,
            [&] { load_settings(form_.services().data_dir, form_.state()); });
}

void LoadPanel::cancel() {
    closeOverCaller();
}

void LoadPanel::closeOverCaller() {
    // Both panels are enabled whichever one opened the screen; enabling a panel that was not
    // disabled changes nothing.
    setPanelEnabled(form_, kDatabasePanel, true);
    setPanelEnabled(form_, kMainPanel, true);
    hide();
}

void LoadPanel::load() {
    Messages& messages = form_.services().messages;
    const auto typed =
        textForLogic(name_->text().left(static_cast<qsizetype>(kTypedNameLength)), messages);
    if (!typed)
        return;

    AppState& state = form_.state();
    const Services& services = form_.services();
    DialogPrompt prompt(*form_.dateAskForm(), *form_.askPlayerForm(), messages);
    const bool intoArchive = state.load_into_archive;
    LoadStatus status = LoadStatus::declined;
    std::unique_ptr<tournament_> archived;
    // finished is set only when the storage call returned, so a throw caught by guarded leaves it
    // false.
    bool finished = false;
    guarded(messages, [&] {
        if (intoArchive) {
            ReadContext context{state.register_list, services.data_dir, prompt, services.clock};
            LoadResult result = load_tournament(services.data_dir, *typed, context);
            status = result.status;
            archived = std::move(result.tournament);
        } else {
            status = continue_tournament(state, services.data_dir, *typed, prompt, services.clock);
        }
        finished = true;
    });
    if (!finished)
        return;  // the error was shown; the screen stays open
    // An empty message means the status is no refusal to show.
    const std::string refusal = load_refusal_message(status);
    if (!refusal.empty()) {
        messages.error(toQt(refusal));
        return;
    }
    // A missing player given up: nothing loaded, nothing said, the screen stays.
    if (status != LoadStatus::loaded)
        return;

    if (intoArchive) {
        // The loaded tournament goes to the front of the archive list and is owned by it.
        state.archive_list.insert(state.archive_list.begin(), std::move(archived));
        closeOverCaller();
        emit loadedIntoArchive();
        return;
    }
    showContinuedTournament();
    // The register notice is shown after the action panel, so it comes over the continued
    // tournament.
    const std::string notice = register_load_notice(state.register_list);
    if (!notice.empty())
        messages.error(toQt(notice));
}

void LoadPanel::showContinuedTournament() {
    // Reached only after continue_tournament reported loaded, which this dereference relies on.
    tournament_& tournament = *form_.state().current_tournament;
    auto* action = qobject_cast<ActionPanel*>(form_.panel(QStringLiteral("ActionPanel")));
    setPanelEnabled(form_, kDatabasePanel, true);
    setPanelEnabled(form_, kMainPanel, true);
    form_.showOnly(QStringLiteral("ActionPanel"));
    if (action == nullptr)
        return;
    // The standings as after the last accepted round, withdrawn players at their places.
    action->showTournament(show_standings(tournament),
                           accepted_round_label(tournament.rounds_played));
    if (form_.state().round_open) {  // a round kept across a crash was taken up
        const ScoreEntryResult round = open_round_view(form_.state());
        action->showPairLines(round.pair_lines);
        action->showStandingsLines(round.live_standings);
        action->roundLabel()->setText(toQt(open_round_label(tournament.rounds_played)));
        action->applyRoundState();
        // Enter opens the next table to enter straight away.
        action->pairList()->setCurrentRow(round.proposed_line);
        action->pairList()->setFocus();
        return;
    }
    // Between rounds the next key is the next round.
    if (action->newRoundButton()->isEnabled())
        action->newRoundButton()->setFocus();
}

}  // namespace selvano::ui
