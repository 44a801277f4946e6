/*
 * Lists the tournaments saved under the data folder and maps a typed name onto the folder that
 * holds it. A tournament is a subfolder whose name fits code page 1250 and passes the name check,
 * with a regular state file inside. Its date comes from the first bytes of that file, and its
 * ended mark comes from tournament_ended.
 */
#include "storage/saved_tournaments.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/platform.h"
#include "setup/tournament_name.h"
#include "storage/ended_tournament.h"
#include "storage/tournament_files.h"

namespace selvano {
namespace {

// The version line and the counts line fit well within this.
constexpr std::streamsize kHeadBytes = 512;

bool has_state_file(const std::filesystem::path& data_dir, std::string_view name) {
    std::error_code error;
    return is_safe_tournament_name(name) &&
           std::filesystem::is_regular_file(state_file_path(data_dir, name), error);
}

// The date of the counts line "R N W yyyy-mm-dd" after "VERSION v" with
// v >= 15; older forms carry none.
std::string date_in_head(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Only the first kHeadBytes are read. A shorter file keeps what gcount reports, and an
    // unopenable file leaves an empty head and so no date.
    std::string head(static_cast<size_t>(kHeadBytes), '\0');
    in.read(head.data(), kHeadBytes);
    head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    std::istringstream tokens(head);
    std::string keyword;
    int version = 0;
    std::string rounds, count, withdrawn, date;
    // The three counts are read as words and never checked; only the date token after them is
    // parsed.
    if (!(tokens >> keyword >> version) || keyword != "VERSION" || version < 15)
        return {};
    if (!(tokens >> rounds >> count >> withdrawn >> date))
        return {};
    try {
        // Parsing and formatting again gives every date one form, so the sort can compare them as
        // strings. An invalid date shows as none.
        return format_date(parse_date(date));
    } catch (const DateError&) {
        return {};
    }
}

struct Found {
    SavedTournament tournament;
    std::filesystem::file_time_type saved;
};

}  // namespace

std::vector<SavedTournament> list_saved_tournaments(const std::filesystem::path& data_dir) {
    std::vector<Found> found;
    std::error_code error;
    std::filesystem::directory_iterator entries(data_dir, error);
    if (error)
        return {};
    for (auto entry = entries; entry != std::filesystem::directory_iterator();
         entry.increment(error)) {
        // An error while stepping ends the listing with what was found so far.
        if (error)
            break;
        std::error_code ignored;
        if (!entry->is_directory(ignored))
            continue;
        // A folder name the code page cannot hold cannot be typed either.
        const auto name = utf8_to_cp1250(platform::name_bytes(entry->path().filename()));
        if (!name || !has_state_file(data_dir, *name))
            continue;
        const std::filesystem::path file = state_file_path(data_dir, *name);
        const auto saved = std::filesystem::last_write_time(file, ignored);
        found.push_back({{*name, date_in_head(file), tournament_ended(data_dir, *name)}, saved});
    }
    // Dated tournaments come first, with the newest date first. Ties go to the later saved state
    // file, then to the name in byte order.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        const SavedTournament& x = a.tournament;
        const SavedTournament& y = b.tournament;
        if (x.date.empty() != y.date.empty())
            return !x.date.empty();
        if (x.date != y.date)
            return x.date > y.date;  // "yyyy-mm-dd" orders like the days
        if (a.saved != b.saved)
            return a.saved > b.saved;
        return x.name < y.name;
    });
    std::vector<SavedTournament> result;
    result.reserve(found.size());
    for (Found& each : found)
        result.push_back(std::move(each.tournament));
    return result;
}

std::string saved_name_for(const std::filesystem::path& data_dir, std::string_view typed) {
    std::string name(typed);
    if (has_state_file(data_dir, name))
        return name;
    std::string underscored = name;
    // When the typed name has no state file, blanks, tabs and line ends become underscores and the
    // name is tried again, so "Open Cup" finds "Open_Cup". Failing both, the typed name is
    // returned unchanged.
    std::replace_if(
        underscored.begin(), underscored.end(),
        [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }, '_');
    if (underscored != name && has_state_file(data_dir, underscored))
        return underscored;
    return name;
}

}  // namespace selvano
