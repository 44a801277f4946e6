// The main window: shows one panel at a time (with panels shown over it) and
// owns the two dialogs. Screens are separate classes placed on it.
//
// The window fits the screen it is on: a panel that needs more room than the
// window has makes it larger only up to the screen's free area (a taskbar
// left uncovered) and scrolls beyond that; when that panel closes the window
// takes its former size back, unless the director has resized it meanwhile.
// A panel opened over another (a new round over the action panel, a score
// over the pair list) lies over the bottom of it instead of taking room from
// it, so nothing of the panel below moves when it opens or closes.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <memory>

#include "core/app_state.h"
#include "ui/services.h"

class QScrollArea;
class QVBoxLayout;

namespace selvano::ui {

class FileChooser;
class ListZoom;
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
    // The panels opened over another one.
    static bool opensOver(const QString& name);

    ListZoom& listZoom() { return *zoom_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Largest size of the window's frame on its screen, as the size of the window.
    QSize largestSize() const;
    void fitToPanel(QWidget* page);
    void panelClosed(QWidget* page);
    void placeOver(QWidget* panel);
    void watch(QWidget* panel);

    AppState& state_;
    Services services_;
    ListZoom* zoom_;
    QWidget* frame_;  // holds the scrolled pages and the panels over them
    QScrollArea* scroll_;
    QVBoxLayout* panels_;
    // The size before a panel made the window larger, and the size it made.
    QWidget* grownFor_ = nullptr;
    QSize sizeBefore_;
    QSize grownTo_;
    MainMenu* mainMenu_;
    TDateAskForm* dateAskForm_;
    TAskPlayerForm* askPlayerForm_;
    std::unique_ptr<FileChooser> dialogs_;
    FileChooser* chosen_ = nullptr;
};

}  // namespace selvano::ui
