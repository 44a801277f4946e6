// The application object: delivers events and, as a last resort, shows an
// error that escaped a handler instead of ending the program.
#pragma once

#include <QApplication>

namespace selvano::ui {

class Messages;

class SelvanoApplication final : public QApplication {
    Q_OBJECT
public:
    SelvanoApplication(int& argc, char** argv);
    void setMessages(Messages* messages) { messages_ = messages; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    Messages* messages_ = nullptr;
};

}  // namespace selvano::ui
