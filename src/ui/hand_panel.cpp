/*
 * Lets the director swap two slots of the open round's pairing by hand, in a panel shown in place
 * of the action panel. install ties open() to the action panel's button. open() checks that the
 * change is allowed, fills both lists with the same slot lines and hides the action panel. Each
 * exchange passes the selected line of each list to the pairing code and refills both lists from
 * the lines it returns. finish() hides the panel, shows the action panel again and redraws its
 * pair list, standings and round state from the result of finishing the change.
 */
#include "ui/hand_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "pairing/round_table.h"
#include "pairing/slot_exchange.h"
#include "pairing/start_number_tips.h"
#include "round/hand_change.h"
#include "ui/action_screen.h"
#include "ui/fixed_pitch_list.h"
#include "ui/guard.h"
#include "ui/start_number_tips.h"
#include "ui/text.h"
#include "ui/tournament_form.h"

namespace selvano::ui {
namespace {

QListWidget* slotList(QWidget* parent, const char* name) {
    return fixedPitchList(parent, name);
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* created = new QPushButton(caption, parent);
    created->setObjectName(QString::fromLatin1(name));
    return created;
}

// Gives -1 when no line is selected. A current item that is not selected, as after a refill or a
// click that deselected it, counts as none, so the pairing code never gets the row the cursor
// merely rests on.
int selectedLine(const QListWidget* list) {
    const QListWidgetItem* current = list->currentItem();
    return current != nullptr && current->isSelected() ? list->currentRow() : -1;
}

}  // namespace

HandPanel::HandPanel(TTournamentForm& form, ActionPanel& action, QWidget* parent)
    : Panel(QStringLiteral("HandPanel"), parent), form_(form), action_(action) {
    list1_ = slotList(this, "PairList1");
    list2_ = slotList(this, "PairList2");
    exchange_ = button(this, "ExchangeB", QStringLiteral("Zamień"));
    ok_ = button(this, "HandOK", QStringLiteral("OK"));

    auto* lists = new QHBoxLayout;
    lists->addWidget(list1_, 1);
    lists->addWidget(list2_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exchange_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    for (QListWidget* list : {list1_, list2_}) {
        list->installEventFilter(this);
        connect(list, &QListWidget::itemDoubleClicked, this, &HandPanel::exchange);
    }
    connect(exchange_, &QPushButton::clicked, this, &HandPanel::exchange);
    connect(ok_, &QPushButton::clicked, this, &HandPanel::finish);
}

HandPanel* HandPanel::install(TTournamentForm& form) {
    // The panel needs the action panel both to open and to return to, so without it install throws
    // logic_error.
    auto* action = qobject_cast<ActionPanel*>(form.panel(QStringLiteral("ActionPanel")));
    if (action == nullptr)
        throw std::logic_error("the action panel is installed before the manual pairing change");
    auto* screen = new HandPanel(form, *action);
    form.installPanel(screen);
    connect(action->handChangeButton(), &QPushButton::clicked, screen,
            [screen] { screen->open(); });
    action->makeLive(action->handChangeButton());
    return screen;
}

bool HandPanel::eventFilter(QObject* watched, QEvent* event) {
    // Enter is consumed here before the list sees it, so it exchanges instead of activating the
    // item. Other keys and other objects go to Panel's filter.
    if ((watched == list1_ || watched == list2_) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            exchange();
            return true;
        }
    }
    return Panel::eventFilter(watched, event);
}

void HandPanel::open() {
    // The hide and show come after the check and the fill, so when either throws, guarded shows
    // the message and the action panel stays on screen with this panel still hidden.
    guarded(form_.services().messages, [&] {
        const AppState& state = form_.state();
        check_hand_change_allowed(state);
        showLines(slot_lines(current_tournament(state), state.pair_array));
        action_.hide();
        show();
        list1_->setFocus();
    });
}

void HandPanel::exchange() {
    // Does nothing unless the panel is shown.
    if (isHidden())
        return;
    guarded(form_.services().messages, [&] {
        const auto lines =
            exchange_open_round_slots(form_.state(), selectedLine(list1_), selectedLine(list2_));
        // When exchange_open_round_slots gives no lines, the lists are left as they are,
        // selections included.
        if (lines)
            showLines(*lines);
    });
}

void HandPanel::finish() {
    if (isHidden())
        return;
    // The panels are switched before finishing, so even when finish_hand_change throws and guarded
    // reports it, the director is back on the action panel.
    hide();
    action_.show();
    Messages& messages = form_.services().messages;
    guarded(messages, [&] {
        const HandChangeResult redrawn =
            finish_hand_change(form_.state(), form_.services().data_dir);
        action_.showPairLines(redrawn.pair_lines);
        action_.showStandingsLines(redrawn.live_standings);
        action_.applyRoundState();
        action_.pairList()->setFocus();
        // Failures are reported only after the action panel shows what the redraw did produce.
        if (!redrawn.failures.empty())
            messages.error(toQt(redrawn.failures.text()));
    });
}

// The tips are read again from the state each time, so they follow the exchange just made.
// Clearing each list also drops its selection, so after every exchange both slots are picked
// afresh.
void HandPanel::showLines(const std::vector<std::string>& lines) {
    const AppState& state = form_.state();
    const std::vector<std::string> tips = slot_tips(current_tournament(state), state.pair_array);
    for (QListWidget* list : {list1_, list2_}) {
        list->clear();
        for (const std::string& line : lines)
            list->addItem(toQt(line));
        showStartNumberTips(*list, tips);
    }
}

}  // namespace selvano::ui
