/*
 * Builds the code page 1250 sentence that names the files the rebuild copies and the backup
 * folder, stamped from the clock's current moment, that receives them.
 */
#include "ranking/rebuild_notice.h"

#include "core/cp1250.h"
#include "ranking/ranking_list.h"
#include "ranking/rebuild_backup.h"
#include "register/register_files.h"

namespace selvano {

std::string rebuild_backup_notice(const Clock& clock) {
    return pl("Przed zapisem program sam zachowa kopię plików ") + kArchiveFile + ", " +
           kPlayersFile + ", " + kDatesFile + pl(" i ") + kRankingListFile +
           pl(" w nowym folderze ") + kBackupFolder + "/" + backup_stamp(clock.now()) +
           pl(" katalogu danych.");
}

}  // namespace selvano
