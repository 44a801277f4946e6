#include "ui/database_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/settings_file.h"
#include "ranking/ranking_rebuild.h"
#include "register/register_files.h"
#include "storage/archive_folders.h"
#include "storage/archive_list.h"
#include "storage/missing_data.h"
#include "ui/dialog_prompt.h"
#include "ui/guard.h"
#include "ui/load_screen.h"
#include "ui/main_menu.h"
#include "ui/style.h"
#include "ui/text.h"
#include "ui/tournament_form.h"

namespace selvano::ui {
namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* pushButton = new QPushButton(caption, parent);
    pushButton->setObjectName(QString::fromLatin1(name));
    return pushButton;
}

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
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("TourList"));
    list_->setFont(listFont());
    caption->setBuddy(list_);

    QPushButton* automatic =
        button(this, "btAutomaticDatabase", QStringLiteral("Wczytaj automatycznie"));
    QPushButton* add = button(this, "DatabaseAddButton", QStringLiteral("Wczytaj Turniej"));
    QPushButton* remove = button(this, "DatabaseDeleteButton", QStringLiteral("Usuń Turniej"));
    QPushButton* edit = button(this, "DatabaseEditButton", QStringLiteral("Edytuj Turniej"));
    QPushButton* date = button(this, "DatabaseDateChange", QStringLiteral("Zmień datę"));
    QPushButton* save = button(this, "DatabaseSaveButton", QStringLiteral("Aktualizuj Rankingi"));
    QPushButton* cancel = button(this, "DatabaseCancelButton", QStringLiteral("Anuluj"));
    // Editing an archived tournament and the ranking rebuild are not built yet.
    edit->setEnabled(false);
    add->setEnabled(loadPanel_ != nullptr);

    wait_ = new QFrame(this);
    wait_->setObjectName(QStringLiteral("panWait"));
    progress_ = new QProgressBar(wait_);
    progress_->setObjectName(QStringLiteral("pbRankUpdate"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    auto* waitLayout = new QVBoxLayout(wait_);
    waitLayout->addWidget(
        readOnlyText(wait_, QStringLiteral("Proszę czekać, trwa przetwarzanie danych.")));
    waitLayout->addWidget(
        readOnlyText(wait_, QStringLiteral("Przerwanie procesu spowoduje utratę danych.")));
    waitLayout->addWidget(progress_);
    wait_->hide();

    auto* buttons = new QVBoxLayout;
    for (QPushButton* each : {automatic, add, remove, edit, date, save, cancel})
        buttons->addWidget(each);
    buttons->addStretch(1);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(caption);
    listColumn->addWidget(list_, 1);
    listColumn->addWidget(wait_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(listColumn, 1);
    layout->addLayout(buttons);

    connect(automatic, &QPushButton::clicked, this, &DatabasePanel::loadAutomatically);
    connect(add, &QPushButton::clicked, this, &DatabasePanel::addTournament);
    connect(remove, &QPushButton::clicked, this, &DatabasePanel::deleteTournament);
    connect(date, &QPushButton::clicked, this, &DatabasePanel::changeDate);
    connect(cancel, &QPushButton::clicked, this, &DatabasePanel::cancel);
    connect(save, &QPushButton::clicked, this, &DatabasePanel::rebuildRankings);
    if (loadPanel_ != nullptr) {
        connect(loadPanel_, &LoadPanel::loadedIntoArchive, this, &DatabasePanel::sortAndRefill);
    }
}

DatabasePanel* DatabasePanel::install(TTournamentForm& form) {
    auto* loadPanel = qobject_cast<LoadPanel*>(form.panel(QStringLiteral("LoadPanel")));
    auto* screen = new DatabasePanel(form, loadPanel);
    form.installPanel(screen);
    QPushButton* menuButton = form.mainMenu()->databaseButton();
    connect(menuButton, &QPushButton::clicked, screen, &DatabasePanel::open);
    menuButton->setEnabled(true);
    return screen;
}

void DatabasePanel::open() {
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
    if (state.register_list.partial)
        messages.error(toQt(partial_register_notice(state.register_list)));
    refillList();
}

void DatabasePanel::loadAutomatically() {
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
    // What was added before a failure stays, in date order.
    sortAndRefill();
    wait_->hide();
    if (!load.problems.empty())
        messages.error(toQt(skipped_folders_message(load)));
}

void DatabasePanel::addTournament() {
    if (loadPanel_ != nullptr)
        loadPanel_->openForArchive();
}

void DatabasePanel::deleteTournament() {
    const int line = selectedLine();
    if (line < 0) {
        form_.services().messages.error(QStringLiteral("Proszę wybrać turniej do usunięcia."));
        return;
    }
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
    const tournament_& tournament = *archive[static_cast<std::size_t>(line)];
    DialogPrompt prompt(*form_.dateAskForm(), *form_.askPlayerForm(), messages);
    guarded(messages, [&] {
        const double date = ask_date(prompt, tournament.date, tournament.name);
        change_archive_date(archive, line, date);
    });
    refillList();
}

void DatabasePanel::cancel() {
    if (!form_.services().messages.askEnd(QStringLiteral("Na pewno wyjść bez zapisywania zmian?")))
        return;
    leaveToMainMenu();
}

void DatabasePanel::leaveToMainMenu() {
    form_.showOnly(QStringLiteral("MainPanel"));
    discard_archive(form_.state().archive_list);
    discard_register(form_.state().register_list);
    list_->clear();
}

void DatabasePanel::rebuildRankings() {
    Messages& messages = form_.services().messages;
    messages.information(QStringLiteral(
        "Aby zapobiec ewentualnej utracie danych, przed operacją aktualizacji rankingów należy "
        "wykonać kopię zapasową plików: baza.stt (od wersji 1.6), zawodnicy.stt, daty.stt (od "
        "wersji 1.6), ranking.txt"));
    if (!messages.askEnd(
            QStringLiteral("Na pewno zapisać wszystkie dokonane zmiany w rankingach?")))
        return;
    progress_->setValue(0);
    wait_->show();
    wait_->repaint();
    const Services& services = form_.services();
    RankingRebuildResult result;
    bool finished = false;
    guarded(messages, [&] {
        result =
            rebuild_rankings(form_.state(), services.data_dir, services.clock, [this](int percent) {
                progress_->setValue(percent);
                wait_->repaint();
            });
        finished = true;
    });
    wait_->hide();
    // After a failure the files are as they were, but the ratings in memory
    // were reset: the screen is left and opened afresh when wanted.
    if (finished) {
        const QString backup = QStringLiteral("\nKopia poprzednich plików: ") +
                               QString::fromStdString(result.backup.generic_string());
        if (result.failures.empty())
            messages.show(MessageKind::finished,
                          QStringLiteral("Aktualizacja danych zakończona pomyślnie") + backup);
        else
            messages.error(toQt(result.failures.text()) + backup);
    }
    leaveToMainMenu();
}

void DatabasePanel::sortAndRefill() {
    sort_archive_by_date(form_.state().archive_list);
    refillList();
}

void DatabasePanel::refillList() {
    list_->clear();
    for (const std::string& line : archive_lines(form_.state().archive_list))
        list_->addItem(toQt(line));
}

int DatabasePanel::selectedLine() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int line = list_->row(selected.front());
    return line < static_cast<int>(form_.state().archive_list.size()) ? line : -1;
}

}  // namespace selvano::ui
