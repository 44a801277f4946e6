// The register to and from spreadsheet files: "Importuj z pliku…" and
// "Eksportuj do pliku…" of the player database, and the ranking list from the
// main menu. Each asks the file chooser of the main window for the file.
#pragma once

#include "register/player_database.h"

class QWidget;

namespace selvano::ui {

class MainMenu;
class TTournamentForm;

// Reads the chosen file, shows ImportPreview over `parent` and on "Dodaj"
// adds its rows to the database. True when players were added.
bool importPlayers(QWidget* parent, TTournamentForm& form, PlayerDatabase& database);

// Writes the register as the screen holds it now into the chosen file.
void exportPlayers(QWidget* parent, TTournamentForm& form);

// Connects the main menu's "Eksportuj ranking…" and makes it live.
void installRankingExport(TTournamentForm& form);

}  // namespace selvano::ui
