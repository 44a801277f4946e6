#include "ui/application.h"

#include "app/start_up.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/text.h"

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

bool SelvanoApplication::finishInterruptedSave(const std::filesystem::path& dataDir) {
    const StartUpNotice notice = start_up(dataDir);
    if (!notice.text.empty() && messages_ != nullptr) {
        if (notice.is_error) {
            messages_->error(toQt(notice.text));
        } else {
            messages_->information(toQt(notice.text));
        }
    }
    return !notice.is_error;
}

}  // namespace selvano::ui
