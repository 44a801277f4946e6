// The application object: delivers events and, as a last resort, shows an
// error that escaped a handler instead of ending the program.
#pragma once

#include <QApplication>
#include <filesystem>

namespace selvano::ui {

class Messages;

class SelvanoApplication final : public QApplication {
    Q_OBJECT
  public:
    SelvanoApplication(int& argc, char** argv);
    void setMessages(Messages* messages) { messages_ = messages; }
    bool notify(QObject* receiver, QEvent* event) override;
    // Finishes a save a crash interrupted and tells the director once; false
    // when it could not be finished.
    bool finishInterruptedSave(const std::filesystem::path& dataDir);

  private:
    Messages* messages_ = nullptr;
};

}  // namespace selvano::ui
