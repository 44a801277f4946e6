// What the question before the ranking rebuild tells the director about the
// backup the rebuild makes by itself (ranking/rebuild_backup.h).
#pragma once

#include <string>

#include "core/dates.h"

namespace selvano {

// "Przed zapisem program sam zachowa kopię plików baza.stt, Zawodnicy.stt,
// Daty.stt i Ranking.txt w nowym folderze kopia/2026-12-15_1432 katalogu
// danych." with the folder named for the moment `clock` gives (a second
// rebuild within the minute gets "_2" after it). Code page 1250.
std::string rebuild_backup_notice(const Clock& clock);

}  // namespace selvano
