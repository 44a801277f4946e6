#include "ui/application.h"

#include "ui/guard.h"

namespace selvano::ui {

SelvanoApplication::SelvanoApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // No display name: the window system would append it to every title
    // ("Błąd — Selvano 1.61"); the main window names itself.
    setApplicationName(QStringLiteral("Selvano 1.61"));
}

bool SelvanoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        if (messages_ != nullptr)
            reportException(*messages_, error);
        return false;
    }
}

}  // namespace selvano::ui
