/*
 * Runs the tournament archive screen. open reads the settings, the archive and the register
 * afresh, and each button changes form_.state().archive_list in memory before refillList redraws
 * the list. While archive_not_whole_notice gives text, showWhetherWritable disables every action
 * but Anuluj. Rebuilding the rankings hands the application state to a worker thread; progress and
 * the outcome come back to the GUI thread through queued calls, and finishRebuild joins the thread
 * and returns to the main menu. Leaving by either path discards the in-memory archive and
 * register.
 */
#include "ui/database_screen.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/settings_file.h"
#include "ranking/archived_edit.h"
#include "ranking/ranking_rebuild.h"
#include "ranking/rebuild_notice.h"
#include "register/kept_register.h"
#include "register/register_files.h"
#include "round/acceptance.h"
#include "storage/archive_folders.h"
#include "storage/archive_list.h"
#include "storage/missing_data.h"
#include "ui/action_screen.h"
#include "ui/dialog_prompt.h"
#include "ui/fixed_pitch_list.h"
#include "ui/guard.h"
#include "ui/load_screen.h"
#include "ui/main_menu.h"
#include "ui/text.h"
#include "ui/tournament_form.h"

namespace selvano::ui {
namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* pushButton = new QPushButton(caption, parent);
    pushButton->setObjectName(QString::fromLatin1(name));
    return pushButton;
}

// Read-only and unfocusable, because the wait texts are only shown, and Tab skips them.
QLineEdit* readOnlyText(QWidget* parent, const QString& text) {
    auto* line = new QLineEdit(text, parent);
    line->setReadOnly(true);
    line->setFocusPolicy(Qt::NoFocus);
    return line;
}

}  // namespace

DatabasePanel::DatabasePanel(TTournamentForm& form, LoadPanel* loadPanel, QWidget* parent)
    : Panel(QStringLiteral("DatabasePanel"), parent), form_(form), loadPanel_(loadPanel) {
    auto* caption = new QLabel(QStringLiteral("Lista turniejów:"), this);
    list_ = fixedPitchList(this, "TourList");
    caption->setBuddy(list_);

    // The buttons sit in one column that the rebuild disables as a whole.
    buttons_ = new QWidget(this);
    // The buttons are children of buttons_, so disabling that one widget disables them all.
    QPushButton* automatic =
        button(buttons_, "btAutomaticDatabase", QStringLiteral("Wczytaj automatycznie"));
    QPushButton* add = button(buttons_, "DatabaseAddButton", QStringLiteral("Wczytaj Turniej"));
    QPushButton* remove = button(buttons_, "DatabaseDeleteButton", QStringLiteral("Usuń Turniej"));
    QPushButton* edit = button(buttons_, "DatabaseEditButton", QStringLiteral("Edytuj Turniej"));
    QPushButton* date = button(buttons_, "DatabaseDateChange", QStringLiteral("Zmień datę"));
    QPushButton* save =
        button(buttons_, "DatabaseSaveButton", QStringLiteral("Aktualizuj Rankingi"));
    QPushButton* cancel = button(buttons_, "DatabaseCancelButton", QStringLiteral("Anuluj"));
    // Without a load panel this button cannot work, so it starts disabled and stays out of
    // listActions_, which showWhetherWritable would otherwise enable.
    add->setEnabled(loadPanel_ != nullptr);
    // Anuluj is left out so the screen can always be left.
    listActions_ = {automatic, remove, edit, date, save};
    if (loadPanel_ != nullptr)
        listActions_.push_back(add);

    // Shown while the list is not the whole of baza.stt, under the list so
    // that its lines stay where they are when it appears.
    notWhole_ = new QLabel(this);
    notWhole_->setObjectName(QStringLiteral("ArchiveNotWholeNotice"));
    notWhole_->setWordWrap(true);
    notWhole_->hide();

    wait_ = new QFrame(this);
    wait_->setObjectName(QStringLiteral("panWait"));
    progress_ = new QProgressBar(wait_);
    progress_->setObjectName(QStringLiteral("pbRankUpdate"));
    // The bar counts in percent, the unit the rebuild's progress callback passes to setValue.
    progress_->setRange(0, 100);
    progress_->setValue(0);
    auto* waitLayout = new QVBoxLayout(wait_);
    waitLayout->addWidget(
        readOnlyText(wait_, QStringLiteral("Proszę czekać, trwa przetwarzanie danych.")));
    waitLayout->addWidget(
        readOnlyText(wait_, QStringLiteral("Przerwanie procesu spowoduje utratę danych.")));
    waitLayout->addWidget(progress_);
    wait_->hide();

    auto* buttons = new QVBoxLayout(buttons_);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* each : {automatic, add, remove, edit, date, save, cancel})
        buttons->addWidget(each);
    buttons->addStretch(1);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(caption);
    listColumn->addWidget(list_, 1);
    listColumn->addWidget(notWhole_);
    listColumn->addWidget(wait_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(listColumn, 1);
    layout->addWidget(buttons_);

    connect(automatic, &QPushButton::clicked, this, &DatabasePanel::loadAutomatically);
    connect(add, &QPushButton::clicked, this, &DatabasePanel::addTournament);
    connect(remove, &QPushButton::clicked, this, &DatabasePanel::deleteTournament);
    connect(edit, &QPushButton::clicked, this, &DatabasePanel::editTournament);
    connect(date, &QPushButton::clicked, this, &DatabasePanel::changeDate);
    connect(cancel, &QPushButton::clicked, this, &DatabasePanel::cancel);
    connect(save, &QPushButton::clicked, this, &DatabasePanel::rebuildRankings);
    if (loadPanel_ != nullptr) {
        // A tournament added through the load panel is sorted in by date, like the automatic load.
        connect(loadPanel_, &LoadPanel::loadedIntoArchive, this, &DatabasePanel::sortAndRefill);
    }
    // The close request of the window is refused while the rebuild runs.
    form_.installEventFilter(this);
}

DatabasePanel::~DatabasePanel() {
    // The worker holds references to the form's state and to this panel, so the destructor waits
    // for it; a std::thread destroyed while joinable would end the program.
    if (worker_.joinable())
        worker_.join();
}

bool DatabasePanel::eventFilter(QObject* watched, QEvent* event) {
    // Only the form's close is refused, and only while the worker thread exists; every other event
    // goes on to Panel.
    if (watched == &form_ && event->type() == QEvent::Close && rebuilding()) {
        // The wait panel already asks the director to wait.
        event->ignore();
        return true;
    }
    return Panel::eventFilter(watched, event);
}

DatabasePanel* DatabasePanel::install(TTournamentForm& form) {
    // The load panel may be absent; qobject_cast then gives null and the screen works without
    // Wczytaj Turniej.
    auto* loadPanel = qobject_cast<LoadPanel*>(form.panel(QStringLiteral("LoadPanel")));
    auto* screen = new DatabasePanel(form, loadPanel);
    form.installPanel(screen);
    QPushButton* menuButton = form.mainMenu()->databaseButton();
    connect(menuButton, &QPushButton::clicked, screen, &DatabasePanel::open);
    menuButton->setEnabled(true);
    return screen;
}

void DatabasePanel::open() {
    // Cleared first so nothing from an earlier visit shows while the reads run.
    list_->clear();
    wait_->hide();
    form_.showOnly(objectName());
    AppState& state = form_.state();
    const Services& services = form_.services();
    Messages& messages = services.messages;
    guarded(messages, [&] { load_settings(services.data_dir, state); });
    DialogPrompt prompt(*form_.dateAskForm(), *form_.askPlayerForm(), messages);
    // A missing player given up drops the whole archive without a word: the
    // director chose it in the dialog.
    guarded(messages, [&] { open_archive(state, services.data_dir, prompt, services.clock); });
    // A player missing from the register may have been added to its files.
    read_register_again_after_write(services.data_dir, state, services.clock);
    if (state.register_list.partial)
        messages.error(toQt(partial_register_notice(state.register_list)));
    refillList();
    showWhetherWritable();
}

void DatabasePanel::showWhetherWritable() {
    // Loading a tournament may add players to the register files, editing one
    // rewrites its files, and the rebuild writes baza.stt from the list: none
    // of it while the list is not the whole archive.
    const std::string notice = archive_not_whole_notice(form_.state());
    for (QPushButton* action : listActions_)
        action->setEnabled(notice.empty());
    notWhole_->setText(toQt(notice));
    notWhole_->setVisible(!notice.empty());
}

void DatabasePanel::loadAutomatically() {
    // repaint paints the frame at once: the load runs on this thread, and the event loop gets no
    // chance to draw until it ends.
    wait_->show();
    wait_->repaint();
    AppState& state = form_.state();
    const Services& services = form_.services();
    Messages& messages = services.messages;
    DialogPrompt prompt(*form_.dateAskForm(), *form_.askPlayerForm(), messages);
    AutomaticLoad load;
    guarded(messages, [&] {
        ReadContext context{state.register_list, services.data_dir, prompt, services.clock};
        load = add_all_tournament_folders(state.archive_list, services.data_dir, context);
    });
    // The names collect across runs in a set, so a folder loaded twice is marked once;
    // leaveToMainMenu empties the set.
    endedWithoutRanking_.insert(load.ended_without_ranking.begin(),
                                load.ended_without_ranking.end());
    // What was added before a failure stays, in date order.
    sortAndRefill();
    wait_->hide();
    // The skipped folders are reported after the wait frame is gone.
    if (!load.problems.empty())
        messages.error(toQt(skipped_folders_message(load)));
}

void DatabasePanel::addTournament() {
    if (loadPanel_ != nullptr)
        loadPanel_->openForArchive();
}

void DatabasePanel::deleteTournament() {
    // selectedLine gives -1 both with no selection and with a row past the archive's end.
    const int line = selectedLine();
    if (line < 0) {
        form_.services().messages.error(QStringLiteral("Proszę wybrać turniej do usunięcia."));
        return;
    }
    // The row is the archive index because refillList writes one line per entry in archive order.
    delete_from_archive(form_.state().archive_list, line);
    refillList();
}

void DatabasePanel::changeDate() {
    const int line = selectedLine();
    Messages& messages = form_.services().messages;
    if (line < 0) {
        messages.error(QStringLiteral("Proszę wybrać turniej do zmiany daty."));
        return;
    }
    ArchiveList& archive = form_.state().archive_list;
    // The tournament is read before the dialog so that its current date and name seed the
    // question.
    const tournament_& tournament = *archive[static_cast<std::size_t>(line)];
    DialogPrompt prompt(*form_.dateAskForm(), *form_.askPlayerForm(), messages);
    guarded(messages, [&] {
        const double date = ask_date(prompt, tournament.date, tournament.name);
        // The archive changes only if ask_date returns; refillList runs either way and shows the
        // date now held.
        change_archive_date(archive, line, date);
    });
    refillList();
}

void DatabasePanel::editTournament() {
    const int line = selectedLine();
    Messages& messages = form_.services().messages;
    if (line < 0) {
        messages.error(QStringLiteral("Proszę wybrać turniej do edycji."));
        return;
    }
    auto* action = qobject_cast<ActionPanel*>(form_.panel(QStringLiteral("ActionPanel")));
    // Editing needs the action panel to show the tournament; without it the button does nothing.
    if (action == nullptr)
        return;
    guarded(messages, [&] {
        // current_tournament is read right after this call, so the call is expected to set it.
        const std::vector<std::string> standings = open_archived_for_edit(form_.state(), line);
        const tournament_& tournament = *form_.state().current_tournament;
        action->setArchivedEditMode(true);
        action->showTournament(standings, accepted_round_label(tournament.rounds_played));
        form_.showOnly(action->objectName());
    });
}

void DatabasePanel::showAfterEdit() {
    form_.showOnly(objectName());
    refillList();
}

void DatabasePanel::cancel() {
    // Declining keeps the screen and every in-memory change.
    if (!form_.services().messages.askEnd(QStringLiteral("Na pewno wyjść bez zapisywania zmian?")))
        return;
    leaveToMainMenu();
}

void DatabasePanel::leaveToMainMenu() {
    form_.showOnly(QStringLiteral("MainPanel"));
    // Dropping the archive and register in memory is what makes Anuluj lose the changes; open
    // reads both afresh.
    discard_archive(form_.state().archive_list);
    discard_register(form_.state().register_list);
    list_->clear();
    endedWithoutRanking_.clear();
}

void DatabasePanel::rebuildRankings() {
    // A second click while the worker runs is ignored.
    if (rebuilding())
        return;
    Messages& messages = form_.services().messages;
    messages.information(QStringLiteral(
        "Aby zapobiec ewentualnej utracie danych, przed operacją aktualizacji rankingów należy "
        "wykonać kopię zapasową plików: baza.stt (od wersji 1.6), zawodnicy.stt, daty.stt (od "
        "wersji 1.6), ranking.txt"));
    // The rebuild keeps the old files by itself: the question says where.
    const QString shownDataDir =
        QDir::toNativeSeparators(QString::fromStdString(form_.services().data_dir.string()));
    if (!messages.askEnd(
            QStringLiteral("Na pewno zapisać wszystkie dokonane zmiany w rankingach?\n\n") +
            toQt(rebuild_backup_notice(form_.services().clock)) +
            QStringLiteral("\nKatalog danych: ") + shownDataDir))
        return;
    progress_->reset();
    progress_->setValue(0);
    wait_->show();
    // The buttons and the list are disabled so that nothing on the screen touches the state the
    // worker now uses.
    buttons_->setEnabled(false);
    list_->setEnabled(false);

    // The worker alone touches the application state until it hands the
    // outcome back; the screen, whose controls are disabled, only repaints.
    AppState& state = form_.state();
    const Services& services = form_.services();
    // The path is copied into the thread, while state and clock are captured by reference.
    const std::filesystem::path dataDir = services.data_dir;
    const Clock& clock = services.clock;
    QProgressBar* bar = progress_;
    guarded(messages, [&] {
        worker_ = std::thread([this, &state, dataDir, &clock, bar] {
            // A shared_ptr lets the queued call own the outcome after the worker's lambda has
            // returned.
            auto outcome = std::make_shared<RebuildOutcome>();
            try {
                // Each percent is queued to the bar's thread, because widgets may be touched only
                // from the GUI thread.
                outcome->result = rebuild_rankings(state, dataDir, clock, [bar](int percent) {
                    QMetaObject::invokeMethod(
                        bar, [bar, percent] { bar->setValue(percent); }, Qt::QueuedConnection);
                });
            } catch (...) {
                // Any exception is carried across threads and rethrown by finishRebuild on the GUI
                // thread.
                outcome->failure = std::current_exception();
            }
            QMetaObject::invokeMethod(
                this, [this, outcome] { finishRebuild(outcome); }, Qt::QueuedConnection);
        });
    });
    // If std::thread could not be created, worker_ stays unjoinable and the screen is restored at
    // once.
    if (!rebuilding()) {  // no thread could be started: nothing was changed
        wait_->hide();
        buttons_->setEnabled(true);
        list_->setEnabled(true);
    }
}

void DatabasePanel::finishRebuild(const std::shared_ptr<RebuildOutcome>& outcome) {
    // The worker posted this call as its last step, so the join waits only for it to return;
    // afterwards rebuilding() is false again.
    worker_.join();
    wait_->hide();
    buttons_->setEnabled(true);
    list_->setEnabled(true);
    Messages& messages = form_.services().messages;
    guarded(messages, [&] {
        // The worker's exception is rethrown here, inside guarded, on the GUI thread.
        if (outcome->failure)
            std::rethrow_exception(outcome->failure);
        const RankingRebuildResult& result = outcome->result;
        // generic_string gives the backup path with forward slashes, unlike the native form used
        // in the question.
        const QString backup = QStringLiteral("\nKopia poprzednich plików: ") +
                               QString::fromStdString(result.backup.generic_string());
        if (result.failures.empty())
            messages.show(MessageKind::finished,
                          QStringLiteral("Aktualizacja danych zakończona pomyślnie") + backup);
        else
            messages.error(toQt(result.failures.text()) + backup);
    });
    // The next screen finds the register the rebuild wrote read again (after
    // a failure, the one still on disk).
    read_register_again_after_write(form_.services().data_dir, form_.state(),
                                    form_.services().clock);
    // After a failure the files are as they were, but the ratings in memory
    // were reset: the screen is left and opened afresh when wanted.
    leaveToMainMenu();
    // Emitted last, once the main menu is showing.
    emit rebuildFinished();
}

void DatabasePanel::sortAndRefill() {
    sort_archive_by_date(form_.state().archive_list);
    refillList();
}

void DatabasePanel::refillList() {
    list_->clear();
    const ArchiveList& archive = form_.state().archive_list;
    const std::vector<std::string> lines = archive_lines(archive);
    // Line i is matched with archive entry i by index, so archive_lines must give one line per
    // entry, in order.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QString line = toQt(lines[i]);
        // Taken in from its folder: the ranking rebuild would count it now.
        if (endedWithoutRanking_.contains(archive[i]->name))
            line += QStringLiteral("  (zakończony bez rankingu)");
        list_->addItem(line);
    }
}

int DatabasePanel::selectedLine() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int line = list_->row(selected.front());
    // A row beyond the archive, for example row 5 of a five-entry archive, counts as no selection.
    return line < static_cast<int>(form_.state().archive_list.size()) ? line : -1;
}

}  // namespace selvano::ui
