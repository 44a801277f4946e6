#include "storage/archive_list.h"

#include <optional>
#include <utility>

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/text_format.h"
#include "register/register_files.h"
#include "storage/tournament_files.h"

namespace selvano {

void sort_archive_by_date(ArchiveList& archive) {
    // The entry before `current` stays where it is whenever `current` moves,
    // so the next one to look at is always the one after it.
    for (std::size_t current = 1; current < archive.size(); ++current) {
        if (!(archive[current - 1]->date > archive[current]->date))
            continue;
        std::unique_ptr<tournament_> moved = std::move(archive[current]);
        archive.erase(archive.begin() + static_cast<std::ptrdiff_t>(current));
        std::size_t place = 0;
        if (!(moved->date < archive.front()->date)) {
            // After the head, before the first entry whose date is not earlier.
            place = 1;
            while (place < archive.size() && archive[place]->date < moved->date)
                ++place;
        }
        archive.insert(archive.begin() + static_cast<std::ptrdiff_t>(place), std::move(moved));
    }
}

std::string archive_line(int position, const tournament_& tournament) {
    return strprintf("%3d. %-25s %s", position, tournament.name.c_str(),
                     format_date(tournament.date).c_str());
}

std::vector<std::string> archive_lines(const ArchiveList& archive) {
    std::vector<std::string> lines;
    lines.reserve(archive.size());
    int position = 0;
    for (const auto& tournament : archive)
        lines.push_back(archive_line(++position, *tournament));
    return lines;
}

bool delete_from_archive(ArchiveList& archive, int index) {
    if (index < 0 || index >= static_cast<int>(archive.size()))
        return false;
    auto entry = archive.begin() + index;
    discard_tournament(*entry);
    archive.erase(entry);
    return true;
}

bool change_archive_date(ArchiveList& archive, int index, double date) {
    if (index < 0 || index >= static_cast<int>(archive.size()))
        return false;
    archive[static_cast<std::size_t>(index)]->date = date;
    sort_archive_by_date(archive);
    return true;
}

void discard_archive(ArchiveList& archive) {
    for (auto& tournament : archive)
        discard_tournament(tournament);
    archive.clear();
}

ArchiveOpen open_archive(AppState& state, const std::filesystem::path& data_dir, UserPrompt& prompt,
                         const Clock& clock) {
    discard_archive(state.archive_list);
    // Until baza.stt has been read whole the list stands for none of it.
    state.archive_not_whole = pl("Baza turniejów (") + kArchiveFile + pl(") nie została wczytana.");
    load_register(data_dir, state.settings, clock, state.register_list);
    // What the load kept of Daty.stt only speeds up a write of the register;
    // here the rebuild makes the file anew, and a player added while reading
    // has it read again. Beside a large archive it would hold megabytes.
    state.register_list.dates_image.reset();
    ReadContext context{state.register_list, data_dir, prompt, clock};
    std::optional<ArchiveList> archive;
    try {
        archive = read_archive_file(data_dir, context);
    } catch (const Error& error) {
        state.archive_not_whole = error.what();
        throw;
    }
    if (!archive) {
        state.archive_not_whole = pl("Pominięto brakującego zawodnika, więc baza turniejów (") +
                                  kArchiveFile + pl(") nie została wczytana.");
        return ArchiveOpen::declined;
    }
    state.archive_list = std::move(*archive);
    sort_archive_by_date(state.archive_list);
    state.archive_not_whole.clear();
    return ArchiveOpen::opened;
}

std::string archive_not_whole_notice(const AppState& state) {
    if (state.archive_not_whole.empty())
        return {};
    return state.archive_not_whole + "\n" +
           pl("Dopóki baza turniejów nie zostanie wczytana w całości, nie można aktualizować "
              "rankingów ani zmieniać listy turniejów: zapis z tej listy usunąłby z bazy "
              "turniejów i z rankingów turnieje, których nie wczytano.");
}

}  // namespace selvano
