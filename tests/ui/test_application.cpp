// The application object as main() builds it. The window system appends a
// display name, once one is set, to every window title ("Błąd — Selvano
// 1.61"); message boxes must read exactly "Błąd", "Koniec", "Potwierdź",
// "Informacja".
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "ui/application.h"
#include "ui/messages.h"

using namespace selvano::ui;

class ApplicationTest : public QObject {
    Q_OBJECT
  private slots:
    void setsNoDisplayNameForTheWindowSystemToAppend() {
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Selvano 1.61"));
        // Without a display name of its own the display name follows the
        // application name; a display name set at start-up would not.
        const QString name = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("probe"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
        QCoreApplication::setApplicationName(name);
    }

    void messageBoxesCarryTheirCaptionAlone() {
        DialogMessages messages;
        const struct {
            MessageKind kind;
            const char* caption;
        } kinds[] = {{MessageKind::error, "Błąd"},
                     {MessageKind::end, "Koniec"},
                     {MessageKind::confirm, "Potwierdź"},
                     {MessageKind::information, "Informacja"}};
        for (const auto& each : kinds) {
            QString title;
            QTimer::singleShot(0, [&title] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box == nullptr)
                    return;
                title = box->windowTitle();
                box->done(QMessageBox::No);
            });
            messages.show(each.kind, QStringLiteral("Tekst"));
            QCOMPARE(title, QString::fromUtf8(each.caption));
        }
    }
};

int main(int argc, char** argv) {
    SelvanoApplication app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_application.moc"
