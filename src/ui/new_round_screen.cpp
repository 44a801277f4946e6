#include "ui/new_round_screen.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "pairing/danish.h"
#include "ui/action_screen.h"
#include "ui/guard.h"
#include "ui/text.h"
#include "ui/tournament_form.h"

namespace selvano::ui {
namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* pushButton = new QPushButton(caption, parent);
    pushButton->setObjectName(QString::fromLatin1(name));
    return pushButton;
}

}  // namespace

PanelNewRound::PanelNewRound(TTournamentForm& form, ActionPanel& action, QWidget* parent)
    : Panel(QStringLiteral("PanelNewRound"), parent), form_(form), action_(action) {
    title_ = new QLabel(QStringLiteral("Nowa runda"), this);
    title_->setObjectName(QStringLiteral("Label29"));
    QFont big = title_->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    title_->setFont(big);

    halfUniversal_ = button(this, "Button1",
                            QStringLiteral("Runda bez powtórzeń (system połówkowy uniwersalny)"));
    halfZso_ =
        button(this, "Button2", QStringLiteral("Runda bez powtórzeń (system połówkowy ZSO)"));
    dubov_ = button(this, "Button4", QStringLiteral("Runda bez powtórzeń (system Dubova)"));
    swiss_ = button(this, "Button3", QStringLiteral("Runda bez powtórzeń (system szwajcarski)"));
    danish_ = button(this, "Button5", QStringLiteral("Runda z powtórzeniami (system duński)"));
    cancel_ = button(this, "Button6", QStringLiteral("Anuluj"));

    // The systems without repeats come with their own screens later.
    for (QPushButton* notYet : {halfUniversal_, halfZso_, dubov_, swiss_})
        notYet->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    for (QPushButton* each : {halfUniversal_, halfZso_, dubov_, swiss_, danish_, cancel_})
        layout->addWidget(each);

    connect(danish_, &QPushButton::clicked, this, &PanelNewRound::pairDanish);
    connect(cancel_, &QPushButton::clicked, this, &PanelNewRound::cancel);
}

PanelNewRound* PanelNewRound::install(TTournamentForm& form) {
    auto* action = qobject_cast<ActionPanel*>(form.panel(QStringLiteral("ActionPanel")));
    if (action == nullptr)
        throw std::logic_error("the action panel is installed before the New round screen");
    auto* screen = new PanelNewRound(form, *action);
    form.installPanel(screen);
    connect(action->newRoundButton(), &QPushButton::clicked, screen, [screen] { screen->open(); });
    action->makeLive(action->newRoundButton());
    return screen;
}

void PanelNewRound::open() {
    action_.setEnabled(false);
    show();
    danish_->setFocus();
}

void PanelNewRound::pairDanish() {
    const Services& services = form_.services();
    guarded(services.messages, [&] {
        showOpenedRound(pair_danish(form_.state(), services.random, services.data_dir));
    });
}

void PanelNewRound::showOpenedRound(const OpenRoundResult& opened) {
    action_.showPairLines(opened.pair_lines);
    action_.roundLabel()->setText(toQt(opened.round_label));
    action_.applyRoundState();
    hide();
    action_.setEnabled(true);
    // Enter in the pair list opens the first table straight away.
    action_.pairList()->setFocus();
    if (!opened.failures.empty())
        form_.services().messages.error(toQt(opened.failures.text()));
}

void PanelNewRound::cancel() {
    hide();
    action_.setEnabled(true);
}

}  // namespace selvano::ui
