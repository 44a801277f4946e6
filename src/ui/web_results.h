// "Wyniki w sieci" on the action panel: a toggle that runs the page server of
// the current tournament for the phones of the hall, the addresses to type and
// a QR code of the first one. Off by default; the choice is remembered in the
// tournament's folder and taken up again when the tournament is continued.
// Leaving the tournament (its end, the main menu, the archive) and closing the
// program close the port; the lock leaves it serving.
#pragma once

#include <QStringList>
#include <QWidget>
#include <filesystem>

#include "server/page_server.h"

class QLabel;
class QToolButton;

namespace selvano::ui {

class QrCodeView;
class TTournamentForm;

class WebResultsBox final : public QWidget {
    Q_OBJECT
  public:
    explicit WebResultsBox(TTournamentForm& form, QWidget* parent = nullptr);
    ~WebResultsBox() override;

    // The current tournament is on the screen: a different one stops what
    // served the last, and its remembered choice turns the server on.
    void followTournament();
    // Closes the port; the remembered choice stays.
    void stopServing();
    // Takes the pages as they are written now; called after the program writes
    // a round's pages. Nothing when the server is off.
    void reloadPages();

    bool serving() const { return server_.running(); }
    int servingPort() const { return server_.port(); }
    QToolButton* toggle() const { return toggle_; }
    QLabel* addressLabel() const { return address_; }
    QrCodeView* qrCode() const { return qr_; }

    // "http://a.b.c.d:port/" for every IPv4 address of the machine that is
    // not a loopback address, in the order the system lists them.
    static QStringList hallAddresses(int port);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void directorToggled(bool on);
    bool turnOn();
    void showState();
    void watchLeavingPanels();
    std::filesystem::path tournamentFolder() const;

    TTournamentForm& form_;
    server::PageServer server_;
    QToolButton* toggle_;
    QLabel* address_;
    QrCodeView* qr_;
    std::string followed_;  // the tournament whose choice was taken up
};

}  // namespace selvano::ui
