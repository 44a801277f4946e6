/*
 * The equalisations screen, which takes the action panel's place while it is open. install creates
 * it once the action panel exists and ties that panel's "Wyrównania" button to open. open checks
 * that equalisations are allowed, lists the current lines and swaps the two panels. add turns both
 * edits into code page text and passes them, together with the selected row, to give_equalisation,
 * whose returned lines replace the list. finish redraws the standings on the action panel and
 * swaps back. Calls into the logic run inside guarded, so an exception shows one message and
 * leaves the list and the edits as they were.
 */
#include "ui/equal_panel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "pairing/round_table.h"
#include "pairing/start_number_tips.h"
#include "round/equalisations.h"
#include "round/standings.h"
#include "ui/action_screen.h"
#include "ui/fixed_pitch_list.h"
#include "ui/guard.h"
#include "ui/start_number_tips.h"
#include "ui/text.h"
#include "ui/tournament_form.h"

namespace selvano::ui {
namespace {

QLabel* label(QWidget* parent, const char* name, const QString& caption) {
    auto* created = new QLabel(caption, parent);
    created->setObjectName(QString::fromLatin1(name));
    return created;
}

QLineEdit* edit(QWidget* parent, const char* name) {
    auto* created = new QLineEdit(parent);
    created->setObjectName(QString::fromLatin1(name));
    return created;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* created = new QPushButton(caption, parent);
    created->setObjectName(QString::fromLatin1(name));
    return created;
}

}  // namespace

EqualPanel::EqualPanel(TTournamentForm& form, ActionPanel& action, QWidget* parent)
    : Panel(QStringLiteral("EqualPanel"), parent), form_(form), action_(action) {
    list_ = fixedPitchList(this, "EqualList");
    auto* bigCaption = label(this, "Label10", QStringLiteral("Duże punkty"));
    big_ = edit(this, "EqualVal");
    auto* smallCaption = label(this, "Label27", QStringLiteral("Małe punkty"));
    small_ = edit(this, "EqualSmallVal");
    add_ = button(this, "EqualAdd", QStringLiteral("Dodaj wyrównanie"));
    add_->setDefault(true);
    ok_ = button(this, "EqualOK", QStringLiteral("OK"));

    auto* values = new QGridLayout;
    values->addWidget(bigCaption, 0, 0);
    values->addWidget(big_, 1, 0);
    values->addWidget(smallCaption, 0, 1);
    values->addWidget(small_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(values);
    layout->addLayout(buttons);

    // "Dodaj wyrównanie" is the default button: Enter in the list or an edit adds.
    list_->installEventFilter(this);
    connect(big_, &QLineEdit::returnPressed, this, &EqualPanel::add);
    connect(small_, &QLineEdit::returnPressed, this, &EqualPanel::add);
    connect(add_, &QPushButton::clicked, this, &EqualPanel::add);
    connect(ok_, &QPushButton::clicked, this, &EqualPanel::finish);
}

EqualPanel* EqualPanel::install(TTournamentForm& form) {
    // The cast gives null when nothing of that type is installed under that name, which can only
    // be a wrong order of installation, hence logic_error.
    auto* action = qobject_cast<ActionPanel*>(form.panel(QStringLiteral("ActionPanel")));
    if (action == nullptr)
        throw std::logic_error("the action panel is installed before the equalisations");
    auto* screen = new EqualPanel(form, *action);
    form.installPanel(screen);
    connect(action->equalButton(), &QPushButton::clicked, screen, [screen] { screen->open(); });
    action->makeLive(action->equalButton());
    return screen;
}

// Enter or Return in the list is consumed here and adds an equalisation; other keys and other
// objects go on to the base class.
bool EqualPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            add();
            return true;
        }
    }
    return Panel::eventFilter(watched, event);
}

void EqualPanel::open() {
    // If check_equalisations_allowed throws, the lambda stops before the panels are swapped, so
    // the action panel stays in view under the message.
    guarded(form_.services().messages, [&] {
        const AppState& state = form_.state();
        check_equalisations_allowed(state);
        showLines(equalisation_lines(current_tournament(state)));
        big_->clear();
        small_->clear();
        action_.hide();
        show();
        list_->setFocus();
    });
}

// Does nothing while the screen is hidden, so a call arriving then changes no data.
void EqualPanel::add() {
    if (isHidden())
        return;
    Messages& messages = form_.services().messages;
    const QListWidgetItem* current = list_->currentItem();
    // -1 when there is no current item or the current row is not selected; after the list is
    // cleared, for example, the current item is null.
    const int line = current != nullptr && current->isSelected() ? list_->currentRow() : -1;
    // Both texts are converted before anything changes; on a failed conversion add returns with
    // the edits untouched so they can be corrected.
    const auto bigText = textForLogic(big_->text(), messages);
    if (!bigText)
        return;
    const auto smallText = textForLogic(small_->text(), messages);
    if (!smallText)
        return;
    guarded(messages, [&] {
        // The edits are cleared only after give_equalisation succeeds; on an exception they keep
        // what was typed.
        showLines(give_equalisation(form_.state(), line, *bigText, *smallText));
        big_->clear();
        small_->clear();
        list_->setFocus();
    });
}

void EqualPanel::finish() {
    // Only the standings redraw is guarded; the hide and show below always run, so OK returns to
    // the action panel even when the standings fail.
    guarded(form_.services().messages,
            [&] { action_.showStandingsLines(show_standings(current_tournament(form_.state()))); });
    hide();
    action_.show();
    action_.equalButton()->setFocus();
}

void EqualPanel::showLines(const std::vector<std::string>& lines) {
    list_->clear();
    for (const std::string& line : lines)
        list_->addItem(toQt(line));
    // The tips are worked out again from the current tournament after every refill of the list.
    showStartNumberTips(*list_, field_tips(current_tournament(form_.state())));
}

}  // namespace selvano::ui
