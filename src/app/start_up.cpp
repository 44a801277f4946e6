#include "app/start_up.h"

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/file_commit.h"

namespace selvano {

StartUpNotice start_up(const std::filesystem::path& data_dir) {
    try {
        return {recovery_notice(complete_interrupted_commit(data_dir)), false};
    } catch (const Error& error) {
        return {pl("Nie udało się dokończyć zapisu przerwanego przez awarię.\n") + error.what(),
                true};
    }
}

}  // namespace selvano
