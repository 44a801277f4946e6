/*
 * The settings screen of the ZSO half system, shown over the New round screen. install needs the
 * New round screen and ties its ZSO button to open. open refuses while a round is open, loads the
 * range text and both rules from state.half and disables the New round screen. confirm stores the
 * typed settings through set_half_settings, then lets the New round screen pair and open the round
 * with pair_zso_half, and hides itself only when that succeeds; cancel just hides. The rule values
 * are combo box indexes, so the order of each box's items carries meaning.
 */
#include "ui/half_setting_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "pairing/half_systems.h"
#include "pairing/round_table.h"
#include "ui/guard.h"
#include "ui/new_round_screen.h"
#include "ui/text.h"
#include "ui/tournament_form.h"

namespace selvano::ui {
namespace {

QLabel* label(QWidget* parent, const char* name, const QString& caption) {
    auto* each = new QLabel(caption, parent);
    each->setObjectName(QString::fromLatin1(name));
    return each;
}

QComboBox* choice(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(false);
    box->addItems(items);
    return box;
}

}  // namespace

HalfSettingPanel::HalfSettingPanel(TTournamentForm& form, PanelNewRound& newRound, QWidget* parent)
    : Panel(QStringLiteral("HalfSettingPanel"), parent), form_(form), newRound_(newRound) {
    QLabel* title = label(this, "Label23", QStringLiteral("Ustawienia systemu połówkowego"));
    QFont big = title->font();
    // The title is shown at twice the label's default point size.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    title->setFont(big);
    QLabel* rangeCaption = label(this, "Label24", QStringLiteral("Zasięg grupy:"));
    groupSize_ = new QLineEdit(this);
    groupSize_->setObjectName(QStringLiteral("GroupSizeE"));
    QLabel* oddCaption =
        label(this, "Label25", QStringLiteral("Przy grupach o nieparzystej liczbie zawodników:"));
    oddWithWorse_ = choice(this, "OddWithWorseCB",
                           {QStringLiteral("Dołącz najlepszego z grupy słabszej"),
                            QStringLiteral("Przenieś najsłabszego do grupy słabszej")});
    QLabel* leaderCaption = label(
        this, "Label26", QStringLiteral("Gdy prowadzący w turnieju stanowi grupę jednoosobową:"));
    linkSingleFirst_ =
        choice(this, "LinkSingleFirstCB",
               {QStringLiteral("Potraktuj jak inne grupy o nieparzystej ilości zawodników"),
                QStringLiteral("Zawsze dołączaj do drugiej grupy")});
    ok_ = new QPushButton(QStringLiteral("Utwórz rozstawienie"), this);
    ok_->setObjectName(QStringLiteral("HalfSettingOK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Anuluj"), this);
    cancel_->setObjectName(QStringLiteral("HalfSettingCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(rangeCaption);
    layout->addWidget(groupSize_);
    layout->addWidget(oddCaption);
    layout->addWidget(oddWithWorse_);
    layout->addWidget(leaderCaption);
    layout->addWidget(linkSingleFirst_);
    layout->addWidget(ok_);
    layout->addWidget(cancel_);

    connect(groupSize_, &QLineEdit::returnPressed, this, &HalfSettingPanel::confirm);
    connect(ok_, &QPushButton::clicked, this, &HalfSettingPanel::confirm);
    connect(cancel_, &QPushButton::clicked, this, &HalfSettingPanel::cancel);
    setEscapeButton(cancel_);
}

HalfSettingPanel* HalfSettingPanel::install(TTournamentForm& form) {
    auto* newRound = qobject_cast<PanelNewRound*>(form.panel(QStringLiteral("PanelNewRound")));
    // Null means the New round screen is not installed under that name, which is an error in the
    // order of installation.
    if (newRound == nullptr)
        throw std::logic_error("the New round screen is installed before the ZSO settings");
    auto* screen = new HalfSettingPanel(form, *newRound);
    form.installPanel(screen);
    connect(newRound->halfZsoButton(), &QPushButton::clicked, screen, [screen] { screen->open(); });
    return screen;
}

void HalfSettingPanel::open() {
    AppState& state = form_.state();
    // refused is cleared only when require_no_round_open returns normally; when it throws, guarded
    // shows the message and open returns without touching the widgets.
    bool refused = true;
    guarded(form_.services().messages, [&] {
        require_no_round_open(state);
        refused = false;
    });
    if (refused)
        return;
    groupSize_->setText(toQt(group_range_text(state.half.group_range)));
    // A stored rule is used directly as an item index, 0 being the first item.
    oddWithWorse_->setCurrentIndex(state.half.odd_group_rule);
    linkSingleFirst_->setCurrentIndex(state.half.leader_rule);
    // Disabling the New round screen keeps its buttons from starting another pairing; cancel or a
    // successful confirm enables it again.
    newRound_.setEnabled(false);
    show();
    groupSize_->setFocus();
    // Selecting the whole text lets typing replace the old range at once.
    groupSize_->selectAll();
}

void HalfSettingPanel::confirm() {
    AppState& state = form_.state();
    RandomSource& random = form_.services().random;
    bool stored = false;
    guarded(form_.services().messages, [&] {
        // Characters outside code page 1250 make the text no number, like any letter.
        const QString text = groupSize_->text();
        // The fallback toLatin1 turns every character it cannot hold into '?', so the logic
        // receives a text that is not a number.
        const std::string typed = toCp1250(text).value_or(text.toLatin1().toStdString());
        set_half_settings(state, typed, oddWithWorse_->currentIndex(),
                          linkSingleFirst_->currentIndex());
        // Set only after set_half_settings returns; when it throws, the message is shown and the
        // panel stays open for a correction.
        stored = true;
    });
    if (!stored)
        return;
    // The round's screens close together; a failure leaves both open.
    if (newRound_.pairAndOpen([&] { return pair_zso_half(state, random); })) {
        hide();
        newRound_.setEnabled(true);
    }
}

// Settings stored by an earlier confirm whose pairing failed stay in state; cancel only hides the
// panel.
void HalfSettingPanel::cancel() {
    hide();
    newRound_.setEnabled(true);
}

}  // namespace selvano::ui
