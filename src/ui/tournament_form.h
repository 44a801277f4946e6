// The main window: shows one panel at a time (with panels shown over it) and
// owns the two dialogs. Screens are separate classes placed on it.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <memory>

#include "core/app_state.h"
#include "ui/services.h"

class QVBoxLayout;

namespace selvano::ui {

class FileChooser;
class MainMenu;
class Panel;
class TDateAskForm;
class TAskPlayerForm;

class TTournamentForm final : public QMainWindow {
    Q_OBJECT
  public:
    TTournamentForm(AppState& state, Services services, QWidget* parent = nullptr);
    ~TTournamentForm() override;

    AppState& state() { return state_; }
    Services& services() { return services_; }
    MainMenu* mainMenu() const { return mainMenu_; }
    TDateAskForm* dateAskForm() const { return dateAskForm_; }
    TAskPlayerForm* askPlayerForm() const { return askPlayerForm_; }

    // The file dialogs; a test puts its own in (nullptr gives Qt's back).
    FileChooser& fileChooser() { return chosen_ != nullptr ? *chosen_ : *dialogs_; }
    void setFileChooser(FileChooser* chooser) { chosen_ = chooser; }

    // The panel with this object name (every panel of the window exists).
    QWidget* panel(const QString& name) const;

    // Puts a screen in place of the panel of the same object name.
    void installPanel(QWidget* screen);

    // Hides every panel except `name`.
    void showOnly(const QString& name);

    // Object names of every panel, in the order they are laid out.
    static const QStringList& panelNames();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    AppState& state_;
    Services services_;
    QVBoxLayout* panels_;
    MainMenu* mainMenu_;
    TDateAskForm* dateAskForm_;
    TAskPlayerForm* askPlayerForm_;
    std::unique_ptr<FileChooser> dialogs_;
    FileChooser* chosen_ = nullptr;
};

}  // namespace selvano::ui
