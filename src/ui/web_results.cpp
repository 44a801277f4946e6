/*
 * Runs the current tournament's page server from a checkable tool button and shows where the
 * hall's phones can reach it. followTournament takes up the choice stored in the tournament folder
 * and starts the server through turnOn, which reads the port from the settings and loads the pages
 * folder. directorToggled stores a new choice, but only on the director's click. showState redraws
 * the button, the address label and the QR code from whether the server runs, so each path that
 * changes the server ends by calling it. Showing the main or database panel, watched through an
 * event filter, stops the server.
 */
#include "ui/web_results.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QNetworkInterface>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/settings_file.h"
#include "core/tournament_paths.h"
#include "server/pages_folder.h"
#include "server/serving_choice.h"
#include "ui/guard.h"
#include "ui/qr_code_view.h"
#include "ui/text.h"
#include "ui/tournament_form.h"

namespace selvano::ui {

WebResultsBox::WebResultsBox(TTournamentForm& form, QWidget* parent)
    : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("WebResultsBox"));
    toggle_ = new QToolButton(this);
    toggle_->setObjectName(QStringLiteral("WebResults"));
    toggle_->setText(QStringLiteral("Wyniki w sieci"));
    toggle_->setCheckable(true);
    toggle_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    address_ = new QLabel(this);
    address_->setObjectName(QStringLiteral("WebAddress"));
    address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    qr_ = new QrCodeView(this);
    qr_->setObjectName(QStringLiteral("WebQrCode"));

    // Turning the pages on shows the address and its code in room the box
    // keeps from the start: the buttons above do not move under the pointer.
    for (QWidget* keepsRoom : {static_cast<QWidget*>(address_), static_cast<QWidget*>(qr_)}) {
        QSizePolicy policy = keepsRoom->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        keepsRoom->setSizePolicy(policy);
    }

    auto* text = new QVBoxLayout;
    text->addWidget(toggle_);
    text->addWidget(address_);
    text->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(text);
    layout->addWidget(qr_);
    layout->addStretch(1);

    // clicked, not toggled: only the director's click turns it on or off and
    // is remembered; a refused start sets the toggle back without a word.
    connect(toggle_, &QToolButton::clicked, this, &WebResultsBox::directorToggled);
    showState();
}

WebResultsBox::~WebResultsBox() = default;

QStringList WebResultsBox::hallAddresses(int port) {
    QStringList addresses;
    for (const QNetworkInterface& network : QNetworkInterface::allInterfaces()) {
        const auto flags = network.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : network.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                addresses << QStringLiteral("http://%1:%2/").arg(ip.toString()).arg(port);
        }
    }
    return addresses;
}

std::filesystem::path WebResultsBox::tournamentFolder() const {
    // Needs a current tournament; each caller checks current_tournament for null first.
    return tournament_folder(form_.services().data_dir, form_.state().current_tournament->name);
}

void WebResultsBox::followTournament() {
    watchLeavingPanels();
    const tournament_* tournament = form_.state().current_tournament.get();
    if (tournament == nullptr)
        return;
    // The same tournament still served needs nothing; the same one with the server off reads its
    // choice again.
    if (tournament->name == followed_ && serving())
        return;
    // stopServing clears followed_, so it is set only afterwards.
    stopServing();
    followed_ = tournament->name;
    // A choice that cannot be read is reported by guarded and leaves remembered false, so the
    // server stays off.
    bool remembered = false;
    guarded(form_.services().messages,
            [&] { remembered = server::read_serving_choice(tournamentFolder()); });
    if (remembered)
        turnOn();
    showState();
}

void WebResultsBox::stopServing() {
    server_.stop();
    followed_.clear();
    showState();
}

void WebResultsBox::reloadPages() {
    if (!serving() || form_.state().current_tournament == nullptr)
        return;
    guarded(form_.services().messages,
            [&] { server_.reload(server::pages_folder(tournamentFolder())); });
}

void WebResultsBox::directorToggled(bool on) {
    // Without a tournament no choice can be stored; showState puts the button back to the server's
    // real state.
    if (form_.state().current_tournament == nullptr) {
        showState();
        return;
    }
    if (on) {
        // A refused start (unreadable settings, busy port) writes no choice, and showState
        // unchecks the button.
        if (!turnOn()) {
            showState();
            return;
        }
    } else {
        server_.stop();
    }
    // Recorded so that a later followTournament for this tournament, while it is served, returns
    // early.
    followed_ = form_.state().current_tournament->name;
    // Writes serving() rather than on, so the stored choice is what actually happened.
    guarded(form_.services().messages,
            [&] { server::write_serving_choice(tournamentFolder(), serving()); });
    showState();
}

bool WebResultsBox::turnOn() {
    Messages& messages = form_.services().messages;
    bool settingsRead = false;
    int port = kDefaultWwwPort;
    guarded(messages, [&] {
        port = read_settings(form_.services().data_dir).settings.WWW_PORT;
        settingsRead = true;
    });
    // Settings that cannot be read stop the start; the default port is not tried.
    if (!settingsRead)
        return false;
    if (!server_.start(port)) {
        messages.error(
            QStringLiteral("Nie można włączyć wyników w sieci: port %1 jest zajęty przez inny "
                           "program albo niedostępny.\nZmień port w ustawieniach programu albo "
                           "zamknij program, który go używa.")
                .arg(port));
        return false;
    }
    // The pages already written are served from the first request.
    reloadPages();
    return true;
}

void WebResultsBox::showState() {
    const bool on = serving();
    toggle_->setChecked(on);
    // Addresses are looked up only while serving.
    const QStringList addresses = on ? hallAddresses(server_.port()) : QStringList();
    if (!on) {
        address_->clear();
    } else if (addresses.isEmpty()) {
        address_->setText(
            QStringLiteral("Brak sieci lokalnej: ten komputer nie ma adresu, pod który\n"
                           "mogą wejść telefony (port %1).")
                .arg(server_.port()));
    } else {
        address_->setText(QStringLiteral("Wyniki na telefonie:\n") + addresses.join('\n'));
    }
    // The QR code carries the first address only, and is emptied when there is none.
    qr_->setText(addresses.isEmpty() ? QByteArray() : addresses.first().toUtf8());
    // The label stays shown with no address, to carry the no-network message; hidden parts keep
    // their room.
    address_->setVisible(on);
    qr_->setVisible(on && !addresses.isEmpty());
}

void WebResultsBox::watchLeavingPanels() {
    for (const char* name : {"MainPanel", "DatabasePanel"}) {
        if (QWidget* panel = form_.panel(QString::fromLatin1(name)))
            panel->installEventFilter(this);
    }
}

bool WebResultsBox::eventFilter(QObject* watched, QEvent* event) {
    // The tournament's screens are left for the main menu or the archive.
    if (event->type() == QEvent::Show && serving())
        stopServing();
    return QWidget::eventFilter(watched, event);
}

}  // namespace selvano::ui
