#include "server/serving_choice.h"

#include <string>

#include "core/atomic_file.h"
#include "core/file_read.h"

namespace selvano::server {
namespace {

constexpr std::string_view kOnLine = "WWW_ON 1\r\n";
constexpr std::string_view kOffLine = "WWW_ON 0\r\n";

}  // namespace

bool read_serving_choice(const std::filesystem::path& tournament_folder) {
    const std::optional<std::string> text = read_file(tournament_folder / kServingChoiceFile);
    // Anything but the "on" line (a cut or foreign file) leaves the server off.
    return text && text->starts_with("WWW_ON 1");
}

void write_serving_choice(const std::filesystem::path& tournament_folder, bool on) {
    const std::filesystem::path target = tournament_folder / kServingChoiceFile;
    std::filesystem::path work = target;
    work += ".tmp";
    write_file_atomically(target, work, on ? kOnLine : kOffLine);
}

}  // namespace selvano::server
