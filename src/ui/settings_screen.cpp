/*
 * Shows and saves the program settings. open reloads the settings file into the state, fills the
 * edits from state.settings with the password edit left empty, and shows only this panel. accept
 * converts every edit, lets check_settings_form judge the whole form, writes the checked entry
 * with save_settings_entry and returns to the main menu; cancel returns without writing.
 * passwordTouched_ tells the check whether the empty password edit was actually typed in.
 */
#include "ui/settings_screen.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/settings_file.h"
#include "app/settings_form.h"
#include "ui/guard.h"
#include "ui/main_menu.h"
#include "ui/text.h"
#include "ui/tournament_form.h"
#include "ui/widgets.h"

namespace selvano::ui {

SettingPanel::SettingPanel(TTournamentForm& form, QWidget* parent)
    : Panel(QStringLiteral("SettingPanel"), parent), form_(form) {
    auto* heading = new QLabel(QStringLiteral("Ustawienia programu"), this);
    QFont headingFont = heading->font();
    // The heading is four points larger than the default font and bold.
    headingFont.setPointSize(headingFont.pointSize() + 4);
    headingFont.setBold(true);
    heading->setFont(headingFont);

    password_ = maskedEdit(this, "SettingPassword");
    rankGames_ = edit(this, "SettingRankGames");
    waitGames_ = edit(this, "SettingWaitGames");
    byeSmall_ = edit(this, "SettingByeSmall");
    rankDays_ = edit(this, "SettingRankDays");
    wwwPort_ = edit(this, "SettingWwwPort");
    ok_ = button(this, "SettingOK", QStringLiteral("OK"));
    ok_->setDefault(true);
    cancel_ = button(this, "SettingCancel", QStringLiteral("Anuluj"));

    auto* rows = new QFormLayout;
    rows->addRow(QStringLiteral("Hasło blokady:"), password_);
    rows->addRow(QStringLiteral("Liczba gier w rankingu:"), rankGames_);
    rows->addRow(QStringLiteral("Liczba gier w poczekalni:"), waitGames_);
    rows->addRow(QStringLiteral("Liczba małych punktów za pauzę: "), byeSmall_);
    rows->addRow(QStringLiteral("Termin ważności gier (w dniach)::"), rankDays_);
    rows->addRow(QStringLiteral("Port serwera wyników (Wyniki w sieci):"), wwwPort_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(rows);
    layout->addLayout(buttons);
    layout->addStretch(1);

    // Only typing marks the password as touched; filling the edit on open does not.
    connect(password_, &QLineEdit::textEdited, this, [this] { passwordTouched_ = true; });
    // "OK" is the default button: Enter in any edit saves.
    for (QLineEdit* each : {password_, rankGames_, waitGames_, byeSmall_, rankDays_, wwwPort_})
        connect(each, &QLineEdit::returnPressed, this, &SettingPanel::accept);
    connect(ok_, &QPushButton::clicked, this, &SettingPanel::accept);
    connect(cancel_, &QPushButton::clicked, this, &SettingPanel::cancel);
}

SettingPanel* SettingPanel::install(TTournamentForm& form) {
    auto* screen = new SettingPanel(form);
    form.installPanel(screen);
    QPushButton* menuButton = form.mainMenu()->settingsButton();
    // The settings button is live once this panel is installed.
    menuButton->setEnabled(true);
    connect(menuButton, &QPushButton::clicked, screen, [screen] { screen->open(); });
    return screen;
}

void SettingPanel::open() {
    // The edits below are filled from state.settings once this load attempt has run.
    guarded(form_.services().messages,
            [&] { load_settings(form_.services().data_dir, form_.state()); });
    const Settings& settings = form_.state().settings;
    password_->clear();  // the stored form cannot be shown
    // Reset after the edits are filled, so only typing in this visit counts as touching the
    // password.
    passwordTouched_ = false;
    rankGames_->setText(QString::number(settings.RANK_GAMES));
    // The wait-games edit shows RANK_START.
    waitGames_->setText(QString::number(settings.RANK_START));
    byeSmall_->setText(QString::number(settings.BYE_SMALL));
    rankDays_->setText(QString::number(settings.RANK_DAYS));
    wwwPort_->setText(QString::number(settings.WWW_PORT));
    form_.showOnly(QStringLiteral("SettingPanel"));
    password_->setFocus();
}

void SettingPanel::cancel() {
    form_.showOnly(QStringLiteral("MainPanel"));
}

void SettingPanel::accept() {
    Messages& messages = form_.services().messages;
    SettingsForm typed;
    typed.password_touched = passwordTouched_;
    // Each edit is paired with its field in the form, so one loop converts them all in this order,
    // the password first.
    const std::pair<QLineEdit*, std::string*> fields[] = {
        {password_, &typed.password},    {rankGames_, &typed.rank_games},
        {waitGames_, &typed.wait_games}, {byeSmall_, &typed.bye_small},
        {rankDays_, &typed.rank_days},   {wwwPort_, &typed.www_port},
    };
    for (const auto& [lineEdit, text] : fields) {
        const auto converted = textForLogic(lineEdit->text(), messages);
        // The first edit that cannot be converted stops accept; nothing is checked or saved and
        // the edits keep their text.
        if (!converted)
            return;
        *text = *converted;
    }

    const SettingsCheck check = check_settings_form(typed);
    // A non-empty refusal means the form was refused as a whole: the message is shown and the
    // screen stays as typed.
    if (!check.refusal.empty()) {
        messages.error(toQt(check.refusal));
        return;
    }
    bool written = false;
    guarded(messages, [&] {
        // The checked entry is saved together with the lock password currently held in the state.
        save_settings_entry(form_.services().data_dir, check.entry, form_.state().lock_password);
        // Reached only when save_settings_entry returned without throwing, so written is true only
        // after a successful save.
        written = true;
    });
    if (!written)
        return;  // the error was shown; nothing is lost, the screen stays
    // The main panel returns only after a save; a refusal or an error keeps this screen.
    form_.showOnly(QStringLiteral("MainPanel"));
}

}  // namespace selvano::ui
