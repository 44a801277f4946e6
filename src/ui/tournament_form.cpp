#include "ui/tournament_form.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "storage/open_round_file.h"
#include "ui/dialogs.h"
#include "ui/file_chooser.h"
#include "ui/guard.h"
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

TTournamentForm::TTournamentForm(AppState& state, Services services, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      services_(services),
      dialogs_(std::make_unique<DialogFileChooser>()) {
    substituteListFont();  // before any list takes its font
    setObjectName(QStringLiteral("TTournamentForm"));
    setWindowTitle(QStringLiteral("Selvano 1.61"));
    setStyleSheet(formStyleSheet());
    resize(1000, 700);

    auto* central = new QWidget(this);
    panels_ = new QVBoxLayout(central);
    setCentralWidget(central);

    mainMenu_ = new MainMenu(central);
    panels_->addWidget(mainMenu_);
    for (const QString& name : panelNames()) {
        if (name == mainMenu_->objectName())
            continue;
        auto* placeholder = new Panel(name, central);
        placeholder->hide();
        panels_->addWidget(placeholder);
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
    return centralWidget()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

void TTournamentForm::installPanel(QWidget* screen) {
    QWidget* old = panel(screen->objectName());
    screen->setParent(centralWidget());
    if (old != nullptr) {
        const int index = panels_->indexOf(old);
        screen->setVisible(old->isVisible());
        panels_->insertWidget(index, screen);
        panels_->removeWidget(old);
        delete old;
    } else {
        panels_->addWidget(screen);
    }
}

void TTournamentForm::showOnly(const QString& name) {
    for (const QString& each : panelNames()) {
        if (QWidget* widget = panel(each))
            widget->setVisible(each == name);
    }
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
