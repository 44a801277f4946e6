/*
 * Lets the user correct the results of rounds already played in the current tournament. The action
 * panel's round-repair button opens it. It lists the stored pairs of the chosen round, and Enter,
 * a double click or "Popraw wynik" hand the selected table to the score panel in correction mode.
 * The score panel's callback stores the corrected result and refreshes the list. "Powrót" hides
 * this panel, shows the action panel again and rebuilds the tournament from its history, staging
 * the tournament file and showing the new standings and any failures. Every step that can fail
 * runs inside guarded, which reports through the form's messages.
 */
#include "ui/repair_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "pairing/start_number_tips.h"
#include "round/correction.h"
#include "round/rebuild.h"
#include "storage/tournament_files.h"
#include "ui/action_screen.h"
#include "ui/fixed_pitch_list.h"
#include "ui/guard.h"
#include "ui/score_screen.h"
#include "ui/start_number_tips.h"
#include "ui/text.h"
#include "ui/tournament_form.h"

namespace selvano::ui {
namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* created = new QPushButton(caption, parent);
    // Each button gets a fixed object name, so it can be found by name.
    created->setObjectName(QString::fromLatin1(name));
    return created;
}

}  // namespace

RepairPanel::RepairPanel(TTournamentForm& form, ActionPanel& action, ScorePanel& score,
                         QWidget* parent)
    : Panel(QStringLiteral("RepairPanel"), parent), form_(form), action_(action), score_(score) {
    auto* caption = new QLabel(QStringLiteral("Runda"), this);
    caption->setObjectName(QStringLiteral("Label11"));
    list_ = fixedPitchList(this, "RepairPairList");
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("RoundCombo"));
    // Editable only so that it can show a round before one is chosen; not typed into.
    combo_->setEditable(true);
    // Read-only, so the edit text only mirrors the chosen round.
    combo_->lineEdit()->setReadOnly(true);
    repair_ = button(this, "Repair", QStringLiteral("Popraw wynik"));
    repair_->setDefault(true);
    back_ = button(this, "RepairBack", QStringLiteral("Powrót"));

    auto* heading = new QHBoxLayout;
    heading->addWidget(caption);
    heading->addWidget(combo_);
    heading->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(repair_);
    buttons->addStretch(1);
    buttons->addWidget(back_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    // "Popraw wynik" is the default button: Enter in the list opens the table.
    list_->installEventFilter(this);
    // activated fires only on the user's choice, not on the calls to setCurrentIndex in this file.
    connect(combo_, &QComboBox::activated, this, &RepairPanel::chooseRound);
    connect(repair_, &QPushButton::clicked, this, &RepairPanel::repair);
    connect(back_, &QPushButton::clicked, this, &RepairPanel::back);
    // A double click opens a table, as on the action panel's pair list.
    connect(list_, &QListWidget::itemDoubleClicked, this, &RepairPanel::repair);
    // The keys go back to the list when the score panel closes over it.
    setFocusProxy(list_);
}

RepairPanel* RepairPanel::install(TTournamentForm& form) {
    auto* action = qobject_cast<ActionPanel*>(form.panel(QStringLiteral("ActionPanel")));
    auto* score = qobject_cast<ScorePanel*>(form.panel(QStringLiteral("ScorePanel")));
    // The constructor keeps references to both panels, so they must already be installed on the
    // form.
    if (action == nullptr || score == nullptr)
        throw std::logic_error("the action and score panels are installed before the correction");
    auto* screen = new RepairPanel(form, *action, *score);
    form.installPanel(screen);
    // The lambda drops the clicked flag and only opens the screen.
    connect(action->roundRepairButton(), &QPushButton::clicked, screen,
            [screen] { screen->open(); });
    action->makeLive(action->roundRepairButton());
    return screen;
}

bool RepairPanel::eventFilter(QObject* watched, QEvent* event) {
    // Return or Enter in the list starts the correction and is consumed; every other event goes to
    // Panel's own filter.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            repair();
            return true;
        }
    }
    return Panel::eventFilter(watched, event);
}

void RepairPanel::open() {
    guarded(form_.services().messages, [&] {
        const AppState& state = form_.state();
        // If this throws, the steps after it do not run, so the screen stays hidden and the action
        // panel stays shown.
        check_correction_allowed(state);
        round_ = 1;
        combo_->clear();
        // One item per round played; item index k − 1 is round k.
        for (int k = 1; k <= state.current_tournament->rounds_played; ++k)
            combo_->addItem(QString::number(k));
        // No item chosen yet; the box shows the round on the list.
        combo_->setCurrentIndex(-1);
        combo_->setEditText(QStringLiteral("1"));
        showRound();
        action_.hide();
        show();
        list_->setFocus();
    });
}

void RepairPanel::chooseRound(int index) {
    if (index < 0)
        return;
    // Item index 0 is round 1; a negative index means no item was chosen, and nothing changes.
    round_ = index + 1;
    guarded(form_.services().messages, [&] { showRound(); });
}

void RepairPanel::repair() {
    // Ignored while the panel is hidden or disabled, because Enter and double clicks reach this
    // function as well as the button.
    if (isHidden() || !isEnabled())
        return;
    const QListWidgetItem* current = list_->currentItem();
    // Passes −1 unless the current row is also selected.
    const int line = current != nullptr && current->isSelected() ? list_->currentRow() : -1;
    guarded(form_.services().messages, [&] {
        const auto stored = stored_table(form_.state(), round_, line);
        if (!stored)
            return;  // the bye line
        // Round and table are copied into the callback, so choosing another round before the score
        // panel closes does not change which table is corrected.
        const int k = round_;
        const int table = stored->table;
        score_.openForCorrection(
            *this, table, toQt(stored->first_player), toQt(stored->second_player),
            stored->first_score, stored->second_score,
            [this, k, table](const std::string& first, const std::string& second) {
                correct_stored_table(form_.state(), k, table, first, second);
                showRound();
                // Shows the corrected round in the box again, because showRound alone only refills
                // the list.
                combo_->setCurrentIndex(k - 1);
                list_->setCurrentRow(table);  // the corrected table, for the next key
            });
    });
}

void RepairPanel::back() {
    if (isHidden() || !isEnabled())
        return;
    // The action panel is shown before the rebuild, so any message from the rebuild appears over
    // it.
    hide();
    action_.show();
    Messages& messages = form_.services().messages;
    guarded(messages, [&] {
        // Rebuilds the tournament from its history. The callback stages the rebuilt tournament
        // file into the commit.
        const RebuildResult rebuilt = rebuild_from_history(
            form_.state(), form_.services().data_dir, [](FileCommit& files, const AppState& saved) {
                stage_tournament(files, *saved.current_tournament);
            });
        action_.showStandingsLines(rebuilt.standings_lines);
        action_.roundRepairButton()->setFocus();
        // Failures are reported after the standings are shown, so the standings are shown even
        // when some failures occurred.
        if (!rebuilt.failures.empty())
            messages.error(toQt(rebuilt.failures.text()));
    });
}

void RepairPanel::showRound() {
    list_->clear();
    for (const std::string& line : stored_round_lines(form_.state(), round_))
        list_->addItem(toQt(line));
    tournament_& tournament = *form_.state().current_tournament;
    // Adds the start-number tips for the round's pairs to the freshly filled list.
    showStartNumberTips(*list_, table_tips(tournament, stored_round(tournament, round_).pairs));
}

}  // namespace selvano::ui
