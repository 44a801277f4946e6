/*
 * Provides a small panel that edits one participant's rating for a caller's list. open stores the
 * participant, its line, the calling list and panel, and disables that panel. confirm converts the
 * text and applies it through confirm_rank_change. It then rewrites the caller's line, moves the
 * selection on and emits rankChanged. cancel and confirm both end in finish, which re-enables the
 * caller and forgets everything, so confirm does nothing until open is called again.
 */
#include "ui/rank_change_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "setup/rank_change.h"
#include "setup/setup_lines.h"
#include "ui/guard.h"
#include "ui/text.h"
#include "ui/tournament_form.h"

namespace selvano::ui {

RankChangePanel::RankChangePanel(TTournamentForm& form, QWidget* parent)
    : Panel(QStringLiteral("RankChangePanel"), parent), form_(form) {
    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("RankNameLabel"));
    auto* caption = new QLabel(QStringLiteral("Ranking:"), this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("RankChangeEdit"));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("RankOKButton"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Anuluj"), this);
    cancel_->setObjectName(QStringLiteral("RankCancelButton"));

    auto* rating = new QHBoxLayout;
    rating->addWidget(caption);
    rating->addWidget(edit_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name_);
    layout->addLayout(rating);
    layout->addLayout(buttons);

    // OK is the default button: Enter in the edit confirms.
    connect(edit_, &QLineEdit::returnPressed, this, &RankChangePanel::confirm);
    connect(ok_, &QPushButton::clicked, this, &RankChangePanel::confirm);
    connect(cancel_, &QPushButton::clicked, this, &RankChangePanel::cancel);
}

RankChangePanel* RankChangePanel::install(TTournamentForm& form) {
    auto* screen = new RankChangePanel(form);
    form.installPanel(screen);
    return screen;
}

void RankChangePanel::open(participant_& participant, int line, QListWidget* callerList,
                           QWidget* callerPanel) {
    rated_ = &participant;
    line_ = line;
    callerList_ = callerList;
    callerPanel_ = callerPanel;
    const player_& player = *participant.player;
    name_->setText(toQt(player.first_name + " " + player.surname));
    // The edit starts with the participant's current rating text, which depends on the settings.
    edit_->setText(toQt(rank_change_text(participant, form_.state().settings)));
    if (callerPanel_)
        callerPanel_->setEnabled(false);
    show();
    // Offered selected: typing replaces it.
    edit_->setFocus();
    edit_->selectAll();
}

void RankChangePanel::confirm() {
    // Guards a confirm that arrives after finish, or before any open.
    if (rated_ == nullptr)
        return;
    Messages& messages = form_.services().messages;
    const auto typed = textForLogic(edit_->text(), messages);
    if (!typed)
        return;
    bool taken = false;
    guarded(messages, [&] {
        confirm_rank_change(*rated_, *typed);
        taken = true;
    });
    if (!taken)
        return;  // the dialog stays open

    // Line, index and list are copied first because finish resets line_ and callerList_.
    const QString line = toQt(tour_player_line(*rated_));
    const int changed = line_;
    QListWidget* list = callerList_;
    finish();
    // The line is rewritten only when the caller's list still has that row.
    if (list != nullptr && changed >= 0 && changed < list->count()) {
        list->item(changed)->setText(line);
        list->setFocus();
        // Moves to the next player for the next change, wrapping to the top. With 5 lines and
        // changed = 4, 4 + 1 is not below 5, so row 0 is selected.
        const int next = changed + 1 < list->count() ? changed + 1 : 0;
        list->setCurrentRow(next);
    }
    // Emitted with the stored line even when there was no list to update.
    emit rankChanged(changed);
}

void RankChangePanel::cancel() {
    finish();
}

void RankChangePanel::finish() {
    hide();
    if (callerPanel_)
        callerPanel_->setEnabled(true);
    // Clearing the participant makes any later confirm return at once.
    rated_ = nullptr;
    line_ = -1;
    callerList_.clear();
    callerPanel_.clear();
}

}  // namespace selvano::ui
