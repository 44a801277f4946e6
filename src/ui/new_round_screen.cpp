/*
 * Shows the choice of pairing systems for the next round over the action panel. install requires
 * the action panel and then opens this screen from its "Nowa runda" button; open disables the
 * action panel. A system button runs pairAndOpen with its pairing function, which pairs, opens the
 * round and hands the result to showOpenedRound. showOpenedRound draws the round on the action
 * panel and closes this screen. A pairing failure instead shows a message and a hint here, and the
 * screen stays open. cancel only closes the screen and enables the action panel again.
 */
#include "ui/new_round_screen.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "pairing/danish.h"
#include "pairing/dubov.h"
#include "pairing/half_systems.h"
#include "pairing/pairing_field.h"
#include "pairing/pairing_hint.h"
#include "pairing/swiss.h"
#include "round/open_round.h"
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

    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("PairingHint"));
    // The hint after a failed pairing appears in room kept for it from the
    // start: the buttons above stay where the director aims.
    hint_->setWordWrap(true);
    // The hint label is three line spacings tall; for example, a 16 px line spacing gives 3 × 16 =
    // 48 px.
    hint_->setMinimumHeight(3 * hint_->fontMetrics().lineSpacing());
    hint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QSizePolicy keepsRoom = hint_->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);
    hint_->setSizePolicy(keepsRoom);
    hint_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    for (QPushButton* each : {halfUniversal_, halfZso_, dubov_, swiss_, danish_, cancel_})
        layout->addWidget(each);
    layout->addWidget(hint_);

    // The lambdas hold references to the form's state and random source, taken once here, and pass
    // them to the pairing function on every click.
    AppState& state = form_.state();
    RandomSource& random = form_.services().random;
    connect(danish_, &QPushButton::clicked, this,
            [this, &state, &random] { pairAndOpen([&] { return pair_danish(state, random); }); });
    connect(swiss_, &QPushButton::clicked, this,
            [this, &state, &random] { pairAndOpen([&] { return pair_swiss(state, random); }); });
    connect(dubov_, &QPushButton::clicked, this,
            [this, &state, &random] { pairAndOpen([&] { return pair_dubov(state, random); }); });
    connect(halfUniversal_, &QPushButton::clicked, this, [this, &state, &random] {
        pairAndOpen([&] { return pair_universal_half(state, random); });
    });
    connect(cancel_, &QPushButton::clicked, this, &PanelNewRound::cancel);
    setEscapeButton(cancel_);
}

PanelNewRound* PanelNewRound::install(TTournamentForm& form) {
    auto* action = qobject_cast<ActionPanel*>(form.panel(QStringLiteral("ActionPanel")));
    // The screen needs the action panel to disable, to draw on and to be opened from, so
    // installing in the wrong order is a programming error.
    if (action == nullptr)
        throw std::logic_error("the action panel is installed before the New round screen");
    auto* screen = new PanelNewRound(form, *action);
    form.installPanel(screen);
    connect(action->newRoundButton(), &QPushButton::clicked, screen, [screen] { screen->open(); });
    action->makeLive(action->newRoundButton());
    return screen;
}

void PanelNewRound::open() {
    // A hint left from an earlier failed pairing is cleared, so each opening starts without one.
    hint_->clear();
    hint_->hide();
    action_.setEnabled(false);
    show();
    danish_->setFocus();
}

bool PanelNewRound::pairAndOpen(const std::function<std::vector<int>()>& pairing) {
    const Services& services = form_.services();
    bool opened = false;
    guarded(services.messages, [&] {
        // PairingFailure is caught here so the screen stays open with a hint; any other exception
        // goes on to guarded.
        try {
            std::vector<int> pairs = pairing();
            const OpenRoundResult result =
                open_round(form_.state(), std::move(pairs), services.random, services.data_dir);
            // Set as soon as open_round has returned and before the round is drawn, so the result
            // says that the round exists.
            opened = true;
            showOpenedRound(result);
        } catch (const PairingFailure& failure) {
            services.messages.error(toQt(failure.what()));
            // The hint is worked out from the state and from the field that the failure reports.
            hint_->setText(toQt(pairing_hint(form_.state(), failure.field())));
            hint_->show();
        }
    });
    return opened;
}

void PanelNewRound::showOpenedRound(const OpenRoundResult& opened) {
    action_.showPairLines(opened.pair_lines);
    action_.roundLabel()->setText(toQt(opened.round_label));
    action_.applyRoundState();
    hide();
    action_.setEnabled(true);
    // Enter in the pair list opens the first table straight away.
    action_.pairList()->setFocus();
    // The failures are shown after the screen has closed and the focus has moved, so the box
    // appears over the drawn round.
    if (!opened.failures.empty())
        form_.services().messages.error(toQt(opened.failures.text()));
}

void PanelNewRound::cancel() {
    hide();
    action_.setEnabled(true);
}

}  // namespace selvano::ui
