/*
 * Builds the player database screen: three edits, action buttons, the register list and the
 * closing row. Each action goes through the PlayerDatabase member, and after a success it calls
 * showScreen to refill the list and clear the edits. openFromMenu and openFromTournament are the
 * two entry points. The database's from_tournament() later decides in closeScreen whether the
 * screen returns to the main panel or to the hidden calling panel. Before any action that may need
 * the rating histories, the screen calls waitForHistories.
 */
#include "ui/players_screen.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/guard.h"
#include "ui/list_lines.h"
#include "ui/main_menu.h"
#include "ui/player_list_files.h"
#include "ui/rating_chart.h"
#include "ui/text.h"
#include "ui/tournament_form.h"
#include "ui/widgets.h"

namespace selvano::ui {
namespace {

// Sets the Qt object name from a Latin-1 literal and returns the same pointer, so each widget is
// created and named in one assignment.
template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

// The database is built over the form's AppState. So the register it loads or changes is the same
// one that openFromMenu later reads back through form_.state().register_list.
PlayersPanel::PlayersPanel(TTournamentForm& form, QWidget* parent)
    : Panel(QStringLiteral("PlayersPanel"), parent),
      form_(form),
      database_(form.state(), form.services().data_dir, form.services().clock) {
    firstName_ = named(new QLineEdit(this), "FirstName");
    surname_ = named(new QLineEdit(this), "Surname");
    town_ = named(new QLineEdit(this), "Town");
    add_ = named(new QPushButton(QStringLiteral("Dodaj zawodnika"), this), "AddPlayer");
    modify_ = named(new QPushButton(QStringLiteral("Modyfikuj dane"), this), "ModifyPlayer");
    delete_ = named(new QPushButton(QStringLiteral("Usuń zawodnika"), this), "DeletePlayer");
    count_ = named(new QLabel(QStringLiteral("0"), this), "AllPlayersNo");
    list_ = fixedPitchList(this, "PlayersList");
    // selectedLine reads only the first selected item, so single selection keeps that item the one
    // the user means.
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    ok_ = named(new QPushButton(QStringLiteral("OK"), this), "PlayersOK");
    cancel_ = named(new QPushButton(QStringLiteral("Anuluj"), this), "PlayersCancel");
    history_ = named(new QPushButton(QStringLiteral("Historia rankingu"), this), "RatingHistory");
    // Stays disabled until a list line is selected. The selection-change connection and showScreen
    // both re-check this.
    history_->setEnabled(false);
    import_ = named(new QPushButton(QStringLiteral("Importuj z pliku…"), this), "ImportPlayers");
    export_ = named(new QPushButton(QStringLiteral("Eksportuj do pliku…"), this), "ExportPlayers");

    auto* edits = new QGridLayout;
    edits->addWidget(new QLabel(QStringLiteral("Imię"), this), 0, 0);
    edits->addWidget(new QLabel(QStringLiteral("Nazwisko"), this), 0, 1);
    edits->addWidget(new QLabel(QStringLiteral("Miejscowość"), this), 0, 2);
    edits->addWidget(firstName_, 1, 0);
    edits->addWidget(surname_, 1, 1);
    edits->addWidget(town_, 1, 2);

    auto* actions = new QHBoxLayout;
    actions->addWidget(add_);
    actions->addWidget(modify_);
    actions->addWidget(delete_);
    actions->addWidget(history_);
    actions->addStretch(1);
    actions->addWidget(new QLabel(QStringLiteral("Liczba zawodników:"), this));
    actions->addWidget(count_);

    auto* closing = new QHBoxLayout;
    closing->addWidget(import_);
    closing->addWidget(export_);
    closing->addStretch(1);
    closing->addWidget(ok_);
    closing->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(edits);
    layout->addLayout(actions);
    layout->addWidget(list_, 1);
    layout->addLayout(closing);

    // Enter walks the edits and adds the player from the last one.
    connect(firstName_, &QLineEdit::returnPressed, surname_, [this] { surname_->setFocus(); });
    connect(surname_, &QLineEdit::returnPressed, town_, [this] { town_->setFocus(); });
    connect(town_, &QLineEdit::returnPressed, this, &PlayersPanel::addPlayer);
    connect(add_, &QPushButton::clicked, this, &PlayersPanel::addPlayer);
    connect(modify_, &QPushButton::clicked, this, &PlayersPanel::modifyPlayer);
    connect(delete_, &QPushButton::clicked, this, &PlayersPanel::deletePlayer);
    // itemClicked is connected as well as the selection change. Clicking the line that is already
    // selected changes no selection, but it still puts the player back into edits that were typed
    // over.
    connect(list_, &QListWidget::itemClicked, this, &PlayersPanel::showPlayer);
    connect(list_, &QListWidget::itemSelectionChanged, this, &PlayersPanel::showPlayer);
    // The chart of the selected player: the button, Ctrl with a double click
    // and the list's context menu.
    connect(list_, &QListWidget::itemSelectionChanged, history_,
            [this] { history_->setEnabled(selectedLine() >= 0); });
    connect(history_, &QPushButton::clicked, this, &PlayersPanel::showRatingHistory);
    // A plain double click does nothing here; only Ctrl with a double click opens the chart.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        if (QApplication::keyboardModifiers() & Qt::ControlModifier)
            showRatingHistory();
    });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A right click on empty list space finds no item, so no menu is shown.
        QListWidgetItem* item = list_->itemAt(at);
        if (item == nullptr)
            return;
        // Makes the clicked line current, which in single selection also selects it. The menu
        // action, through selectedLine, then charts the line under the cursor rather than the one
        // selected before.
        list_->setCurrentItem(item);
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("PlayersListMenu"));
        menu.addAction(QStringLiteral("Historia rankingu"), this, &PlayersPanel::showRatingHistory);
        // exec blocks until the menu closes, so the stack-allocated menu outlives its action.
        menu.exec(list_->viewport()->mapToGlobal(at));
    });
    connect(import_, &QPushButton::clicked, this, &PlayersPanel::importFromFile);
    connect(export_, &QPushButton::clicked, this, [this] {
        // The result is ignored: the export goes ahead even when the histories could not be read,
        // after the message is shown.
        waitForHistories();
        exportPlayers(this, form_);
    });
    connect(ok_, &QPushButton::clicked, this, &PlayersPanel::confirm);
    connect(cancel_, &QPushButton::clicked, this, &PlayersPanel::cancel);
}

// The menu button is enabled only after it is connected, so it cannot be clicked before the screen
// exists.
PlayersPanel* PlayersPanel::install(TTournamentForm& form) {
    auto* screen = new PlayersPanel(form);
    form.installPanel(screen);
    QPushButton* button = form.mainMenu()->playersButton();
    connect(button, &QPushButton::clicked, screen, &PlayersPanel::openFromMenu);
    button->setEnabled(true);
    return screen;
}

// Clears the calling-panel name so no name is left over from an earlier tournament visit. Both
// edit buttons are re-enabled because a tournament visit disables them. The register is loaded
// before showScreen, so the list shows it. The load notice is read from the state afterwards, and
// an empty notice means there is nothing to tell.
void PlayersPanel::openFromMenu() {
    guarded(form_.services().messages, [&] {
        callingPanel_.clear();
        form_.showOnly(objectName());
        modify_->setEnabled(true);
        delete_->setEnabled(true);
        database_.open_from_menu();
        showScreen();
        const Register& reg = form_.state().register_list;
        const std::string notice = register_load_notice(reg);
        if (!notice.empty())
            form_.services().messages.error(toQt(notice));
    });
}

// Only the calling panel is hidden and this one shown, with no showOnly, so the rest of the window
// stays as it was. Modify and Delete are disabled, which leaves adding as the only change possible
// on this visit.
void PlayersPanel::openFromTournament(int caller, const QString& callingPanel) {
    guarded(form_.services().messages, [&] {
        callingPanel_ = callingPanel;
        database_.open_from_tournament(caller);
        if (QWidget* calling = form_.panel(callingPanel))
            calling->hide();
        show();
        modify_->setEnabled(false);
        delete_->setEnabled(false);
        showScreen();
    });
}

// The history button is re-checked after the refill because the refill may leave no line selected.
// The edits are cleared and focus goes to the first name, ready for the next player.
void PlayersPanel::showScreen() {
    refillList();
    history_->setEnabled(selectedLine() >= 0);
    clearEdits();
    firstName_->setFocus();
}

void PlayersPanel::refillList() {
    // An added, changed or removed player moves a few lines, not the list.
    showLines(*list_, database_.lines());
    // The count comes from the database, not from the list's row count.
    count_->setText(QString::number(database_.count()));
}

void PlayersPanel::clearEdits() {
    firstName_->clear();
    surname_->clear();
    town_->clear();
}

// Returns -1 when nothing is selected. player_at answers that with null, as showPlayer relies on.
int PlayersPanel::selectedLine() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.first());
}

// Converts the edits in order. The first refusal ends the conversion, so later edits are not
// checked and only one refusal reaches the messages.
std::optional<TypedPlayer> PlayersPanel::typedPlayer() {
    Messages& messages = form_.services().messages;
    auto first = textForLogic(firstName_->text(), messages);
    if (!first)
        return std::nullopt;
    auto surname = textForLogic(surname_->text(), messages);
    if (!surname)
        return std::nullopt;
    auto town = textForLogic(town_->text(), messages);
    if (!town)
        return std::nullopt;
    return TypedPlayer{std::move(*first), std::move(*surname), std::move(*town)};
}

bool PlayersPanel::waitForHistories() {
    // Stays true when there is no notice. When there is one, the histories are still usable only
    // if the register was not left partial.
    bool usable = true;
    guarded(form_.services().messages, [&] {
        const std::string notice = database_.wait_for_histories();
        if (notice.empty())
            return;
        form_.services().messages.error(toQt(notice));
        usable = !form_.state().register_list.partial;
    });
    return usable;
}

void PlayersPanel::addPlayer() {
    // The result is not checked: adding goes ahead even when the histories could not be read.
    waitForHistories();
    Messages& messages = form_.services().messages;
    guarded(messages, [&] {
        const auto typed = typedPlayer();
        if (!typed)
            return;
        // A namesake in the same town is added only when the director says so.
        const auto ask = [&](const std::string& question) {
            return messages.confirm(toQt(question));
        };
        // Null means the player was not added, for example because the director declined the
        // namesake question. showScreen is then skipped, so the typed text stays in the edits to
        // be corrected.
        if (database_.add(*typed, ask) == nullptr)
            return;
        showScreen();
    });
}

void PlayersPanel::modifyPlayer() {
    waitForHistories();
    Messages& messages = form_.services().messages;
    guarded(messages, [&] {
        const auto typed = typedPlayer();
        if (!typed)
            return;
        const auto ask = [&](const std::string& question) {
            return messages.confirm(toQt(question));
        };
        // Acts on the selected line with the edits' text. On false the edits are kept as typed.
        if (!database_.modify(selectedLine(), *typed, ask))
            return;
        showScreen();
    });
}

void PlayersPanel::deletePlayer() {
    waitForHistories();
    Messages& messages = form_.services().messages;
    // Deleting reads only the selection; whatever is in the edits plays no part.
    guarded(messages, [&] {
        const auto ask = [&](const std::string& question) {
            return messages.confirm(toQt(question));
        };
        if (!database_.remove(selectedLine(), ask))
            return;
        showScreen();
    });
}

void PlayersPanel::showPlayer() {
    const player_* player = database_.player_at(selectedLine());
    // With nothing selected the edits keep whatever they hold.
    if (player == nullptr)
        return;
    firstName_->setText(toQt(player->first_name));
    surname_->setText(toQt(player->surname));
    town_->setText(toQt(player->town));
}

void PlayersPanel::showRatingHistory() {
    // Histories that could not be read were just named: no chart without them.
    if (!waitForHistories())
        return;
    guarded(form_.services().messages, [&] {
        const player_* player = database_.player_at(selectedLine());
        if (player == nullptr)
            return;
        openRatingChart(this, form_.services(), form_.state(), *player);
    });
}

void PlayersPanel::importFromFile() {
    waitForHistories();
    // The list is refreshed, and the edits cleared, only when the import actually added players.
    if (importPlayers(this, form_, database_))
        showScreen();
}

void PlayersPanel::confirm() {
    Messages& messages = form_.services().messages;
    guarded(messages, [&] {
        // The outcome can carry both a close and a problem. The screen is closed first, so the
        // message appears over the screen it returns to.
        const ConfirmOutcome outcome = database_.confirm();
        if (outcome.closed)
            closeScreen(true);
        if (!outcome.problem.empty())
            messages.error(toQt(outcome.problem));
    });
}

void PlayersPanel::cancel() {
    // Typed work is not dropped without a word, as on the archive screen.
    if (database_.has_unsaved_changes() &&
        !form_.services().messages.askEnd(QStringLiteral("Na pewno wyjść bez zapisywania zmian?")))
        return;
    // The database is cancelled before the screen closes; closeScreen(false) then tells a
    // tournament caller that nothing was taken.
    guarded(form_.services().messages, [&] {
        database_.cancel();
        closeScreen(false);
    });
}

// From the menu, the list and count are emptied and the main panel shown. From a tournament, this
// panel hides and the calling panel, found by its stored name, is shown again. If no panel has
// that name, nothing is shown but the signal is still emitted.
void PlayersPanel::closeScreen(bool ok) {
    clearEdits();
    if (!database_.from_tournament()) {
        // The register of this screen is gone: so is its list.
        list_->clear();
        count_->setText(QStringLiteral("0"));
        form_.showOnly(QStringLiteral("MainPanel"));
        return;
    }
    hide();
    if (QWidget* calling = form_.panel(callingPanel_))
        calling->show();
    // Emitted last, after the calling panel is visible again.
    emit closedToCaller(ok);
}

}  // namespace selvano::ui
