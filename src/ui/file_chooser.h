// Choosing a file to read or write goes through this seam, so that tests can
// answer it without a dialog of the window system.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace selvano::ui {

class FileChooser {
  public:
    virtual ~FileChooser() = default;
    // The file picked, nullopt when the director gave up.
    virtual std::optional<QString> fileToOpen(QWidget* parent, const QString& caption,
                                              const QString& filter) = 0;
    virtual std::optional<QString> fileToSave(QWidget* parent, const QString& caption,
                                              const QString& suggested, const QString& filter) = 0;
};

// The file dialogs of Qt.
class DialogFileChooser final : public FileChooser {
  public:
    std::optional<QString> fileToOpen(QWidget* parent, const QString& caption,
                                      const QString& filter) override;
    std::optional<QString> fileToSave(QWidget* parent, const QString& caption,
                                      const QString& suggested, const QString& filter) override;
};

// "Arkusz (*.csv)" and every file.
QString spreadsheetFilter();

}  // namespace selvano::ui
