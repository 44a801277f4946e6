#include "ui/file_chooser.h"

#include <QFileDialog>

namespace selvano::ui {

std::optional<QString> DialogFileChooser::fileToOpen(QWidget* parent, const QString& caption,
                                                     const QString& filter) {
    const QString path = QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> DialogFileChooser::fileToSave(QWidget* parent, const QString& caption,
                                                     const QString& suggested,
                                                     const QString& filter) {
    const QString path = QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

QString spreadsheetFilter() {
    return QStringLiteral("Arkusz CSV (*.csv *.txt);;Wszystkie pliki (*)");
}

}  // namespace selvano::ui
