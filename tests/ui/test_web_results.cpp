// "Wyniki w sieci" on the action panel: the toggle starts and stops the page
// server of the tournament shown, the addresses and the QR code appear while
// it serves, the choice is remembered in the tournament's folder, a port in
// use is refused with its number, and leaving the tournament closes the port.
#include <httplib.h>

#include <QLabel>
#include <QTcpServer>
#include <QToolButton>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "core/records.h"
#include "form_fixture.h"
#include "server/serving_choice.h"
#include "ui/action_screen.h"
#include "ui/lock_screen.h"
#include "ui/qr_code_view.h"
#include "ui/web_results.h"

using namespace selvano;
using namespace selvano::ui;
using namespace selvano::ui::test;

namespace {

namespace fs = std::filesystem;

const char* const kIndex =
    "<html><body><table><tr><td>1</td><td>Nowak Anna</td></tr></table>"
    "</body></html>";

ActionPanel* actionPanel(FormFixture& f) {
    return qobject_cast<ActionPanel*>(f.form->panel(QStringLiteral("ActionPanel")));
}

void writeFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A port nobody listens on now, as the system hands it out.
int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The tournament "Hala" with its pages, shown on the action panel; the
// server's port set to `port` in Serwer.stt.
fs::path showTournament(FormFixture& f, int port) {
    writeFile(f.dataDir() / "Serwer.stt", "WWW_PORT " + std::to_string(port) + "\r\n");
    const fs::path folder = f.dataDir() / "Hala";
    writeFile(folder / "www" / "index.html", kIndex);
    f.state.current_tournament = std::make_unique<tournament_>();
    f.state.current_tournament->name = "Hala";
    for (int i = 0; i < 4; ++i)
        f.state.current_tournament->participants.push_back(std::make_unique<participant_>());
    f.form->showOnly(QStringLiteral("ActionPanel"));
    actionPanel(f)->showTournament({}, {});
    return folder;
}

int statusOfIndex(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2, 0);
    const auto result = client.Get("/");
    return result ? result->status : 0;
}

}  // namespace

class WebResultsTest : public QObject {
    Q_OBJECT
  private slots:
    void toggleServesThePagesAndShowsTheAddresses() {
        FormFixture f;
        const int port = freePort();
        const fs::path folder = showTournament(f, port);
        auto* toggle = f.find<QToolButton>(QStringLiteral("WebResults"));
        auto* address = f.find<QLabel>(QStringLiteral("WebAddress"));
        auto* qr = f.find<QrCodeView>(QStringLiteral("WebQrCode"));
        QVERIFY(toggle && address && qr);
        QCOMPARE(toggle->text(), QStringLiteral("Wyniki w sieci"));
        QVERIFY(toggle->isCheckable());
        QVERIFY(!toggle->isChecked());  // off by default
        QVERIFY(!address->isVisible());
        QVERIFY(!qr->isVisible());
        QCOMPARE(statusOfIndex(port), 0);

        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(toggle->isChecked());
        QVERIFY(f.messages.shown().empty());
        QCOMPARE(statusOfIndex(port), 200);
        QVERIFY(address->isVisible());
        const QStringList addresses = WebResultsBox::hallAddresses(port);
        for (const QString& each : addresses)
            QVERIFY2(address->text().contains(each), qPrintable(address->text()));
        if (addresses.isEmpty()) {
            QVERIFY(address->text().contains(QString::number(port)));
            QVERIFY(!qr->isVisible());
        } else {
            QVERIFY(qr->isVisible());
            QCOMPARE(qr->text(), addresses.first().toUtf8());
            QVERIFY(qr->modules() >= 21);
            QVERIFY(qr->isDark(0, 0));  // the corner of a finder pattern
            // The picture, for the report: the panel with the server on.
            const QString shots = qEnvironmentVariable("SELVANO_SHOTS");
            if (!shots.isEmpty())
                QVERIFY(actionPanel(f)->grab().save(shots + QStringLiteral("/web_results_on.png")));
        }
        QCOMPARE(readFile(folder / server::kServingChoiceFile), std::string("WWW_ON 1\r\n"));

        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!toggle->isChecked());
        QVERIFY(!address->isVisible());
        QCOMPARE(statusOfIndex(port), 0);  // the port is closed
        QCOMPARE(readFile(folder / server::kServingChoiceFile), std::string("WWW_ON 0\r\n"));
    }

    void aPortInUseIsNamedAndTheToggleStaysOff() {
        FormFixture f;
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::Any, 0));
        const int port = other.serverPort();
        const fs::path folder = showTournament(f, port);
        auto* toggle = f.find<QToolButton>(QStringLiteral("WebResults"));
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!toggle->isChecked());
        QVERIFY(!actionPanel(f)->webResults()->serving());
        QCOMPARE(f.messages.shown().size(), std::size_t{1});
        QCOMPARE(f.messages.shown()[0].caption, QStringLiteral("Błąd"));
        QVERIFY2(
            f.messages.shown()[0].text.contains(QStringLiteral("port %1 jest zajęty").arg(port)),
            qPrintable(f.messages.shown()[0].text));
        QVERIFY(!f.find<QLabel>(QStringLiteral("WebAddress"))->isVisible());
        QVERIFY(!fs::exists(folder / server::kServingChoiceFile));
    }

    void theRememberedChoiceTurnsItOnAndLeavingClosesThePort() {
        FormFixture f;
        const int port = freePort();
        fs::create_directories(f.dataDir() / "Hala");
        server::write_serving_choice(f.dataDir() / "Hala", true);
        showTournament(f, port);
        auto* toggle = f.find<QToolButton>(QStringLiteral("WebResults"));
        QVERIFY(toggle->isChecked());
        QCOMPARE(statusOfIndex(port), 200);

        // The lock leaves it serving.
        f.form->showOnly(QStringLiteral("BlokujPanel"));
        QCOMPARE(statusOfIndex(port), 200);
        f.form->showOnly(QStringLiteral("ActionPanel"));

        // The main menu after the tournament's end: the port is closed, the
        // choice stays for the next continuation.
        f.form->showOnly(QStringLiteral("MainPanel"));
        QVERIFY(!actionPanel(f)->webResults()->serving());
        QCOMPARE(statusOfIndex(port), 0);
        QVERIFY(server::read_serving_choice(f.dataDir() / "Hala"));
    }

    void closingTheProgramClosesThePort() {
        const int port = freePort();
        {
            FormFixture f;
            showTournament(f, port);
            QTest::mouseClick(f.find<QToolButton>(QStringLiteral("WebResults")), Qt::LeftButton);
            QCOMPARE(statusOfIndex(port), 200);
        }
        QCOMPARE(statusOfIndex(port), 0);
    }
};

QTEST_MAIN(WebResultsTest)
#include "test_web_results.moc"
