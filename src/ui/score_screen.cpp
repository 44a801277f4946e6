/*
 * Builds the two-score panel and serves two callers. openForLine, reached through the action
 * panel's scoreRequested signal, fills the panel for a table of the open round and disables the
 * action panel. openForCorrection fills in stored scores over a caller widget and keeps a
 * callback. confirm converts both texts and hands them either to that callback or to
 * enter_table_scores. closePanel re-enables whichever widget was disabled. A non-null
 * correctionCaller_ is the single switch between the two modes in both confirm and closePanel.
 */
#include "ui/score_screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "round/score_entry.h"
#include "ui/action_screen.h"
#include "ui/guard.h"
#include "ui/list_lines.h"
#include "ui/text.h"
#include "ui/tournament_form.h"
#include "ui/widgets.h"

namespace selvano::ui {

ScorePanel::ScorePanel(TTournamentForm& form, ActionPanel& action, QWidget* parent)
    : Panel(QStringLiteral("ScorePanel"), parent), form_(form), action_(action) {
    auto* tableCaption = label(this, "TableL", QStringLiteral("Stół:"));
    tableNumber_ = label(this, "TableLabel");
    QFont bold = tableNumber_->font();
    bold.setBold(true);
    tableNumber_->setFont(bold);
    auto* gameCaption = label(this, "Label8", QStringLiteral("Wynik Partii"));
    player1_ = label(this, "LPlayer1");
    player2_ = label(this, "LPlayer2");
    score1_ = scoreEdit(this, "Score1");
    score2_ = scoreEdit(this, "Score2");
    ok_ = button(this, "ScoreOk", QStringLiteral("OK"));
    cancel_ = button(this, "ScoreCancel", QStringLiteral("Anuluj"));

    auto* heading = new QHBoxLayout;
    heading->addWidget(tableCaption);
    heading->addWidget(tableNumber_);
    heading->addStretch(1);
    auto* scores = new QGridLayout;
    scores->addWidget(player1_, 0, 0);
    scores->addWidget(score1_, 0, 1);
    scores->addWidget(player2_, 1, 0);
    scores->addWidget(score2_, 1, 1);
    scores->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(gameCaption);
    layout->addLayout(scores);
    layout->addLayout(buttons);

    // Enter in the first edit only moves the focus, so a score is never confirmed with the second
    // edit still empty.
    connect(score1_, &QLineEdit::returnPressed, this, [this] { score2_->setFocus(); });
    connect(score2_, &QLineEdit::returnPressed, this, &ScorePanel::confirm);
    connect(ok_, &QPushButton::clicked, this, &ScorePanel::confirm);
    connect(cancel_, &QPushButton::clicked, this, &ScorePanel::cancel);
}

ScorePanel* ScorePanel::install(TTournamentForm& form) {
    auto* action = qobject_cast<ActionPanel*>(form.panel(QStringLiteral("ActionPanel")));
    if (action == nullptr)
        throw std::logic_error("the action panel is installed before the score panel");
    auto* screen = new ScorePanel(form, *action);
    form.installPanel(screen);
    // The action panel sends a pair-list row, which openForLine turns into a table.
    connect(action, &ActionPanel::scoreRequested, screen,
            [screen](int line) { screen->openForLine(line); });
    action->makeLive(action->scoreButton());
    return screen;
}

void ScorePanel::openForLine(int selectedLine) {
    guarded(form_.services().messages, [&] {
        const AppState& state = form_.state();
        // Returns nothing for the bye line or when no round is open, and the panel then stays
        // closed.
        const std::optional<int> table = table_for_line(state, selectedLine);
        if (!table)
            return;  // the bye line, or no round: nothing to enter
        const TablePlayers players = table_players(state, *table);
        table_ = *table;
        player1_->setText(toQt(players.first));
        player2_->setText(toQt(players.second));
        // table_ counts from 0 and is shown from 1: table 0 appears as "1".
        tableNumber_->setText(QString::number(table_ + 1));
        // Earlier scores of the table are not offered: both are typed afresh.
        score1_->clear();
        score2_->clear();
        // With the action panel disabled, no second table can be opened until closePanel enables
        // it again.
        action_.setEnabled(false);
        showOver();
    });
}

void ScorePanel::openForCorrection(QWidget& caller, int table, const QString& first,
                                   const QString& second, int firstScore, int secondScore,
                                   Correct correct) {
    table_ = table;
    // From here on, confirm and closePanel take the correction path until closePanel clears this
    // pointer.
    correctionCaller_ = &caller;
    correct_ = std::move(correct);
    player1_->setText(first);
    player2_->setText(second);
    tableNumber_->setText(QString::number(table_ + 1));
    score1_->setText(QString::number(firstScore));
    score2_->setText(QString::number(secondScore));
    // Here the caller, not the action panel, is disabled, and closePanel enables it again.
    caller.setEnabled(false);
    showOver();
}

void ScorePanel::showOver() {
    // These texts are recorded after the edits are filled, so escapePressed counts only what is
    // typed afterwards as a change.
    opened1_ = score1_->text();
    opened2_ = score2_->text();
    show();
    score1_->setFocus();
    score1_->selectAll();
}

void ScorePanel::confirm() {
    // Enter or a click that arrives while the panel is hidden is ignored.
    if (isHidden())
        return;
    Messages& messages = form_.services().messages;
    // When a text cannot be converted, the result is empty and the panel stays open as typed.
    const auto first = textForLogic(score1_->text(), messages);
    if (!first)
        return;
    const auto second = textForLogic(score2_->text(), messages);
    if (!second)
        return;
    // A refused score keeps the panel open as typed; the next keystroke goes
    // to the edit that needs it.
    const auto refuse = [&](const ScoreRefusal& refusal) {
        messages.error(toQt(refusal.what()));
        // Field 0 is the first score; any other value means the second.
        QLineEdit* toCorrect = refusal.field() == 0 ? score1_ : score2_;
        toCorrect->setFocus();
        toCorrect->selectAll();
    };
    if (correctionCaller_ != nullptr) {
        guarded(messages, [&] {
            try {
                // A ScoreRefusal keeps the panel open. Any other exception goes to guarded and
                // also skips closePanel.
                correct_(*first, *second);
            } catch (const ScoreRefusal& refusal) {
                refuse(refusal);
                return;
            }
            closePanel();
        });
        return;
    }
    guarded(messages, [&] {
        ScoreEntryResult entered;
        try {
            // Nothing is closed or redrawn until the scores are stored, so a refusal leaves the
            // action panel exactly as it was.
            entered = enter_table_scores(form_.state(), form_.services().data_dir, table_, *first,
                                         *second);
        } catch (const ScoreRefusal& refusal) {
            refuse(refusal);
            return;
        }
        closePanel();
        // One table changed: only its pair line and the standings lines that
        // moved are redrawn.
        showLines(*action_.pairList(), entered.pair_lines);
        showLines(*action_.classificationList(), entered.live_standings);
        // The next table to enter is proposed.
        QListWidget* pairs = action_.pairList();
        pairs->setFocus();
        // The row proposed by enter_table_scores gets the focus, so Enter there opens the next
        // table.
        pairs->setCurrentRow(entered.proposed_line);
        action_.applyRoundState();
        // The scores are already stored, so file failures are reported only after the panel is
        // closed.
        if (!entered.failures.empty())
            messages.error(toQt(entered.failures.text()));
    });
}

void ScorePanel::cancel() {
    closePanel();
}

void ScorePanel::escapePressed() {
    // A disabled or hidden panel ignores Escape.
    if (isHidden() || !isEnabled())
        return;
    // If the panel opened with "3" and "1" and now shows "3" and "2", the director is asked;
    // unchanged edits close at once.
    const bool typed = score1_->text() != opened1_ || score2_->text() != opened2_;
    if (typed && !form_.services().messages.confirm(
                     QStringLiteral("Na pewno zamknąć bez zapisania wpisanego wyniku?"))) {
        return;
    }
    cancel();
}

void ScorePanel::closePanel() {
    hide();
    // In correction mode the caller gets the focus back, and both members are cleared so the next
    // openForLine uses the action panel path.
    if (correctionCaller_ != nullptr) {
        correctionCaller_->setEnabled(true);
        correctionCaller_->setFocus();
        correctionCaller_ = nullptr;
        // Dropping the callback also releases whatever it captured.
        correct_ = nullptr;
        return;
    }
    action_.setEnabled(true);
}

}  // namespace selvano::ui
