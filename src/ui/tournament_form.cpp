#include "ui/tournament_form.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "storage/open_round_file.h"
#include "ui/dialogs.h"
#include "ui/file_chooser.h"
#include "ui/guard.h"
#include "ui/list_zoom.h"
#include "ui/main_menu.h"
#include "ui/panel.h"
#include "ui/screens.h"
#include "ui/style.h"
#include "ui/text.h"

namespace selvano::ui {

const QStringList& TTournamentForm::panelNames() {
    static const QStringList names = {
        QStringLiteral("MainPanel"),        QStringLiteral("PlayersPanel"),
        QStringLiteral("TournamentPanel"),  QStringLiteral("RankChangePanel"),
        QStringLiteral("ActionPanel"),      QStringLiteral("PanelNewRound"),
        QStringLiteral("HalfSettingPanel"), QStringLiteral("ScorePanel"),
        QStringLiteral("HandPanel"),        QStringLiteral("RepairPanel"),
        QStringLiteral("AddPtTPanel"),      QStringLiteral("EqualPanel"),
        QStringLiteral("LoadPanel"),        QStringLiteral("DatabasePanel"),
        QStringLiteral("SettingPanel"),     QStringLiteral("BlokujPanel"),
    };
    return names;
}

bool TTournamentForm::opensOver(const QString& name) {
    static const QStringList over = {
        QStringLiteral("RankChangePanel"),  QStringLiteral("PanelNewRound"),
        QStringLiteral("HalfSettingPanel"), QStringLiteral("ScorePanel"),
        QStringLiteral("LoadPanel"),        QStringLiteral("BlokujPanel"),
    };
    return over.contains(name);
}

TTournamentForm::TTournamentForm(AppState& state, Services services, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      services_(services),
      dialogs_(std::make_unique<DialogFileChooser>()) {
    substituteListFont();  // before any list takes its font
    setObjectName(QStringLiteral("TTournamentForm"));
    setWindowTitle(QStringLiteral("Selvano 1.61"));
    setStyleSheet(formStyleSheet());
    zoom_ = new ListZoom(services_, this);

    // The panels scroll when the screen is too small for them; the window's
    // own minimum stays small.
    frame_ = new QWidget(this);
    auto* frameLayout = new QVBoxLayout(frame_);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(frame_);
    scroll_->setObjectName(QStringLiteral("PanelScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    // The keys stay with the panels' controls: a panel disabled under another
    // gives its focus on to the next control, never to the scrolled area.
    scroll_->setFocusPolicy(Qt::NoFocus);
    // The navy of the window shows around the panels, as without the scroll.
    scroll_->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                       "{ background: transparent; }"));
    frameLayout->addWidget(scroll_);
    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("PanelPages"));
    panels_ = new QVBoxLayout(central);
    scroll_->setWidget(central);
    setCentralWidget(frame_);
    frame_->installEventFilter(this);
    resize(QSize(1000, 700).boundedTo(largestSize()));

    mainMenu_ = new MainMenu(central);
    panels_->addWidget(mainMenu_);
    watch(mainMenu_);
    for (const QString& name : panelNames()) {
        if (name == mainMenu_->objectName())
            continue;
        auto* placeholder = new Panel(name);
        placeholder->hide();
        installPanel(placeholder);
    }
    connect(mainMenu_->exitButton(), &QPushButton::clicked, this, [this] { close(); });

    dateAskForm_ = new TDateAskForm(this);
    askPlayerForm_ = new TAskPlayerForm(this);

    installScreens(*this);

    // A fresh start: main menu only, no tournament, an empty register.
    state_.current_tournament.reset();
    discard_register(state_.register_list);
    showOnly(QStringLiteral("MainPanel"));
}

TTournamentForm::~TTournamentForm() = default;

QWidget* TTournamentForm::panel(const QString& name) const {
    if (QWidget* over = frame_->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
        return over;
    return scroll_->widget()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

void TTournamentForm::installPanel(QWidget* screen) {
    QWidget* old = panel(screen->objectName());
    if (old == screen)
        old = nullptr;
    const bool visible = old != nullptr ? old->isVisible() : !screen->isHidden();
    if (opensOver(screen->objectName())) {
        screen->setParent(frame_);
    } else {
        screen->setParent(scroll_->widget());
        const int index = old != nullptr ? panels_->indexOf(old) : -1;
        if (index >= 0) {
            panels_->insertWidget(index, screen);
        } else {
            panels_->addWidget(screen);
        }
    }
    if (old != nullptr) {
        panels_->removeWidget(old);
        delete old;
    }
    watch(screen);
    screen->setVisible(visible);
}

void TTournamentForm::showOnly(const QString& name) {
    for (const QString& each : panelNames()) {
        if (QWidget* widget = panel(each))
            widget->setVisible(each == name);
    }
}

void TTournamentForm::watch(QWidget* panel) {
    panel->installEventFilter(this);
}

bool TTournamentForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frame_) {
        if (event->type() == QEvent::Resize) {
            for (QObject* child : frame_->children()) {
                auto* over = qobject_cast<QWidget*>(child);
                if (over != nullptr && over != scroll_ && !over->isHidden())
                    placeOver(over);
            }
        }
    } else if (auto* shown = qobject_cast<QWidget*>(watched);
               shown != nullptr &&
               (shown->parentWidget() == frame_ || shown->parentWidget() == scroll_->widget())) {
        const bool over = shown->parentWidget() == frame_;
        if (event->type() == QEvent::Show) {
            if (over) {
                placeOver(shown);
                shown->raise();  // over the panels it was opened over
            } else {
                fitToPanel(shown);
            }
        } else if (event->type() == QEvent::Hide && !over) {
            panelClosed(shown);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QSize TTournamentForm::largestSize() const {
    const QScreen* on = screen();
    if (on == nullptr)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The title bar and borders are outside the window's own size; before the
    // window is shown they are not known yet, and a title bar is allowed for.
    const QSize decoration = isVisible() && frameGeometry().size() != size()
                                 ? frameGeometry().size() - size()
                                 : QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    return on->availableGeometry().size() - decoration;
}

void TTournamentForm::fitToPanel(QWidget* page) {
    // What the panel needs beyond what the scrolled area shows now: the window
    // grows by that much, as far as the screen allows; the rest scrolls.
    const QMargins margins = panels_->contentsMargins();
    const QSize needed =
        page->minimumSizeHint().grownBy(margins).expandedTo(page->minimumSize().grownBy(margins));
    const QSize shown = scroll_->maximumViewportSize();
    const QSize missing(std::max(0, needed.width() - shown.width()),
                        std::max(0, needed.height() - shown.height()));
    if (missing.isNull() || isMaximized() || isFullScreen())
        return;
    const QSize larger = (size() + missing).boundedTo(largestSize()).expandedTo(size());
    if (larger == size())
        return;
    if (grownFor_ == nullptr)
        sizeBefore_ = size();
    grownFor_ = page;
    resize(larger);
    grownTo_ = size();
}

void TTournamentForm::panelClosed(QWidget* page) {
    if (page != grownFor_)
        return;
    grownFor_ = nullptr;
    // A size the director chose is kept.
    if (size() == grownTo_)
        resize(sizeBefore_);
}

void TTournamentForm::placeOver(QWidget* panel) {
    // At the bottom of the window, inside the margins the panels below keep;
    // as high as the panel asks, never higher than the window (its lists
    // shrink first), and covering whole any panel it is opened over.
    const QRect room = frame_->rect().marginsRemoved(panels_->contentsMargins());
    int height = std::max(panel->sizeHint().height(), panel->minimumSizeHint().height());
    for (QObject* child : frame_->children()) {
        auto* below = qobject_cast<QWidget*>(child);
        if (below != nullptr && below != panel && below != scroll_ && !below->isHidden())
            height = std::max(height, below->height());
    }
    height = std::min(height, room.height());
    panel->setGeometry(room.left(), room.bottom() + 1 - height, room.width(), height);
}

void TTournamentForm::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    guarded(services_.messages, [&] {
        // A locked window refuses without a word.
        if (state_.locked)
            return;
        QString question = QStringLiteral("Czy na pewno zakończyć program?");
        // An open round is named, so that the director knows what a later
        // continuation will offer.
        const std::string note = open_round_close_note(state_);
        if (!note.empty())
            question += QStringLiteral("\n\n") + toQt(note);
        mayClose = services_.messages.askEnd(question);
    });
    if (mayClose) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace selvano::ui
