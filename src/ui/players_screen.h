// The player database screen: the register list with the three edits for
// adding, correcting and deleting players. Opened from the main menu (full
// editing, the register files are rewritten on OK) or from a tournament screen
// (only new players, appended to the files on OK).
#pragma once

#include <QString>

#include "register/player_database.h"
#include "ui/panel.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace selvano::ui {

class TTournamentForm;

class PlayersPanel final : public Panel {
    Q_OBJECT
  public:
    explicit PlayersPanel(TTournamentForm& form, QWidget* parent = nullptr);

    // Puts the screen on the main window and makes "Baza zawodników" live.
    static PlayersPanel* install(TTournamentForm& form);

    // "Baza zawodników" on the main menu: loads the register for this screen alone.
    void openFromMenu();
    // From the new-tournament screen (caller 2, "TournamentPanel") or the
    // change-of-field screen (caller 1, "AddPtTPanel"): works on the loaded
    // register; the calling panel is hidden until OK or Cancel.
    void openFromTournament(int caller, const QString& callingPanel);

    QListWidget* playersList() const { return list_; }
    QPushButton* historyButton() const { return history_; }

  signals:
    // After OK (true) or Cancel (false) of a visit from a tournament screen,
    // with the calling panel shown again; OK asks it to refill its register list.
    void closedToCaller(bool ok);

  private:
    void addPlayer();
    void modifyPlayer();
    void deletePlayer();
    void showPlayer();
    void confirm();
    void cancel();
    // "Historia rankingu": the chart of the selected player.
    void showRatingHistory();
    // "Importuj z pliku…" and "Eksportuj do pliku…": spreadsheet files.
    void importFromFile();

    // The histories of Daty.stt, read beside the list, are waited for before
    // what needs them; a Daty.stt that could not be read is told here, and
    // false returned then.
    bool waitForHistories();
    void showScreen();
    void closeScreen(bool ok);
    void refillList();
    void clearEdits();
    int selectedLine() const;
    // The three edits in code page 1250; nullopt after refusing a character.
    std::optional<TypedPlayer> typedPlayer();

    TTournamentForm& form_;
    PlayerDatabase database_;
    QString callingPanel_;
    QLineEdit* firstName_;
    QLineEdit* surname_;
    QLineEdit* town_;
    QPushButton* add_;
    QPushButton* modify_;
    QPushButton* delete_;
    QLabel* count_;
    QListWidget* list_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* history_;
    QPushButton* import_;
    QPushButton* export_;
};

}  // namespace selvano::ui
