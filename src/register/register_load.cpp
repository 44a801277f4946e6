// Loading the register from Daty.stt (recent, still valid scalps) or from
// Zawodnicy.stt (the current scalps, dated today), and finding players by name.
#include <algorithm>
#include <future>
#include <memory>
#include <system_error>
#include <unordered_map>

#include "core/cp1250.h"
#include "core/errors.h"
#include "register/dates_image.h"
#include "register/name_key.h"
#include "register/record_reader.h"
#include "register/register_files.h"
#include "register/register_load_parts.h"

namespace selvano {
namespace {

std::optional<RecordReader> open_records(const std::filesystem::path& dir, const char* file,
                                         FileIdentity& identity) {
    // Gives nullopt when the file does not exist. A file that exists but cannot be read throws
    // FileReadError to the caller, and identity receives what was read.
    std::optional<std::string> text = read_file(dir / file, file, identity);
    if (!text)
        return std::nullopt;
    return RecordReader(TokenReader(std::move(*text), file));
}

// For callers that have no use for the file's identity.
std::optional<RecordReader> open_records(const std::filesystem::path& dir, const char* file) {
    FileIdentity ignored;
    return open_records(dir, file, ignored);
}

// Header of a record: names, stored rating and the count of what follows.
std::unique_ptr<player_> read_header(RecordReader& in, std::string_view count_name, int most) {
    auto player = std::make_unique<player_>();
    // Called before the names are read, so a fault in them names this record.
    in.begin_record();
    player->first_name = in.first_name();
    player->surname = in.surname();
    player->town = in.town();
    player->rank = in.rating();
    // The count read here only sizes the record; callers clear games afterwards and rebuild the
    // list of scalps.
    player->games = in.count(count_name, most);
    return player;
}

void mark_partial(Register& reg, RegisterLoad& result, const std::string& error) {
    // Errors pile up joined by line ends: a Zawodnicy.stt fault followed by a Daty.stt fault shows
    // both.
    result.error = result.error.empty() ? error : result.error + "\n" + error;
    reg.partial = true;
    reg.load_error = result.error;
}

// A register file that exists but cannot be read: the register holds nothing
// of it and must not be written over it.
void mark_unreadable(Register& reg, RegisterLoad& result, const FileReadError& error) {
    // opened is set because the file exists, so load_register returns this result instead of
    // falling back to the other file.
    result.opened = true;
    result.unreadable = true;
    mark_partial(reg, result, error.what());
}

}  // namespace

RegisterLoad load_from_players_file(RecordReader& in, const Clock& clock, Register& reg) {
    RegisterLoad result{true, {}, false, {}};
    // Zawodnicy.stt holds no dates, so every scalp is dated today.
    const double today = clock.today();
    const std::string scalp_count = pl("liczba skalpów");
    try {
        while (!in.at_end()) {
            auto player = read_header(in, scalp_count, kMaxScalps);
            const int games = player->games;
            // games is cleared before the scalps are appended. stored_games keeps the file's count
            // for the next write.
            player->games = 0;
            player->scalps.reserve(static_cast<size_t>(games));
            player->dates.reserve(static_cast<size_t>(games));
            for (int i = 0; i < games; ++i)
                append_scalp(*player, in.scalp(), today);
            player->stored_games = games;
            player->new_games = 0;
            reg.players.push_back(std::move(player));
        }
    } catch (const FileFormatError& error) {
        // Players read before the fault stay in the register. The player being read is dropped,
        // because push_back was not reached.
        mark_partial(reg, result, error.what());
    }
    return result;
}

// Reads Daty.stt only for each record's name key and entry count, and builds the image a later
// write copies from. The reader is taken by value so it can be counted on another thread.
StoredCounts count_stored_entries(RecordReader in, const FileIdentity& identity) {
    StoredCounts counts;
    const std::string entry_count = pl("liczba wpisów");
    DatesImageBuilder image(identity);
    try {
        while (!in.at_end()) {
            in.begin_record();
            // The first name is read in its own statement because the order in which function
            // arguments are evaluated is unspecified; inside name_key's call the surname could
            // otherwise be read first.
            const std::string first(in.first_name());
            std::string key = name_key(first, in.surname());
            // Town and rating are read only to step past them.
            in.town();
            in.rating();
            const int entries = in.count(entry_count, kMaxEntryCount);
            image.begin(std::move(key), entries, in.position());
            for (int i = 0; i < entries; ++i) {
                // Entries as the program writes them are only counted.
                if (const int taken = in.skip_written_entries(entries - i, true)) {
                    image.entry_read(in.position());
                    i += taken - 1;
                    continue;
                }
                // The entry is read field by field and marked for the image as one to rewrite.
                image.entry_rewritten();
                in.scalp();
                const std::string_view date = in.date_text();
                // Only the first bad date is kept, shortened to 40 characters. The date is never
                // parsed here, so it does not stop the count.
                if (counts.warning.empty() && !is_real_date_text(date)) {
                    counts.warning = in.describe(pl("data gry nie jest poprawną datą: ") +
                                                 std::string(date.substr(0, 40))) +
                                     pl(" (przy RANK_DAYS 0 data nie jest używana, rekord zostaje "
                                        "zapisany bez zmian)");
                }
            }
            image.end();
        }
    } catch (const FileFormatError& error) {
        // The records counted before the fault are kept so that the players read so far still get
        // their counts; no image is made.
        counts.error = error.what();
        counts.records = image.take_records();
        return counts;
    }
    counts.image = image.finish(in.take_content());
    // When finish gives no image, the plain records carry the counts instead.
    if (counts.image == nullptr)
        counts.records = image.take_records();
    return counts;
}

namespace {

// Records are matched in order, so two players of the same name each get the
// count of their own record.
void apply_stored_counts(Register& reg, const StoredCounts& counts) {
    std::unordered_map<std::string, NameBucket> by_name;
    for (size_t i = 0; i < reg.players.size(); ++i) {
        // Each name key collects the indices of its players in register order.
        by_name[name_key(reg.players[i]->first_name, reg.players[i]->surname)].lines.push_back(i);
    }
    const std::vector<DatesRecord>& records =
        counts.image != nullptr ? counts.image->records : counts.records;
    for (const DatesRecord& record : records) {
        const auto bucket = by_name.find(record.key);
        // A record whose name has no player is passed over; such players keep the count they were
        // loaded with.
        if (bucket == by_name.end())
            continue;
        // The bucket's take gives the line for this record, or nothing, in which case the record
        // is passed over.
        if (auto line = bucket->second.take())
            reg.players[*line]->stored_games = record.entries;
    }
}

}  // namespace

void take_stored_counts(Register& reg, RegisterLoad& result, StoredCounts counts,
                        const std::string& dates_error) {
    // A failure to read Daty.stt takes the place of any fault found while parsing it.
    counts.error = dates_error.empty() ? counts.error : dates_error;
    // Counts are applied even on an error, so players matched before a faulty record still get
    // theirs.
    apply_stored_counts(reg, counts);
    reg.dates_image = std::move(counts.image);
    result.warning = counts.warning;
    if (!counts.error.empty()) {
        mark_partial(reg, result, counts.error);
        // An error outranks the warning, which is dropped.
        result.warning.clear();
    }
    reg.load_warning = result.warning;
}

RegisterLoad load_register_from_dates(const std::filesystem::path& dir, const Settings& settings,
                                      const Clock& clock, Register& reg) {
    discard_register(reg);
    std::optional<RecordReader> in;
    FileIdentity identity;
    try {
        in = open_records(dir, kDatesFile, identity);
    } catch (const FileReadError& error) {
        RegisterLoad result;
        mark_unreadable(reg, result, error);
        return result;
    }
    // No Daty.stt gives a result with opened false, which load_register takes as the signal to
    // fall back to Zawodnicy.stt.
    if (!in)
        return {};
    RegisterLoad result{true, {}, false, {}};
    const double now = clock.now();
    // Only the last RANK_GAMES entries can count; never more than a player holds.
    const int window = std::clamp(settings.RANK_GAMES, 0, kMaxScalps);
    const std::string entry_count = pl("liczba wpisów");
    DatesImageBuilder image(identity);
    try {
        while (!in->at_end()) {
            auto player = read_header(*in, entry_count, kMaxEntryCount);
            const int entries = player->games;
            player->games = 0;
            image.begin(name_key(player->first_name, player->surname), entries, in->position());
            // Older entries are only checked: a date that is not a real day
            // still stops the load, at its own line.
            const int first_kept = std::max(entries - window, 0);
            for (int i = 0; i < first_kept; ++i) {
                if (const int taken = in->skip_written_entries(first_kept - i, true)) {
                    image.entry_read(in->position());
                    i += taken - 1;
                } else {
                    image.entry_rewritten();
                    in->scalp();
                    // The date is parsed only so that a date that is not a real day stops the
                    // load.
                    in->date(in->date_text());
                }
            }
            player->scalps.reserve(static_cast<size_t>(entries - first_kept));
            player->dates.reserve(static_cast<size_t>(entries - first_kept));
            for (int i = first_kept; i < entries; ++i) {
                int scalp = 0;
                double date = 0;
                if (const auto entry = in->written_entry(false)) {
                    scalp = entry->scalp;
                    // The fast path did not check the date, so date() checks it here and reports
                    // any fault.
                    date = in->date(entry->date);
                    image.entry_read(in->position());
                } else {
                    image.entry_rewritten();
                    scalp = in->scalp();
                    date = in->date(in->date_text());
                }
                // Only scalps dated within RANK_DAYS of now count. The others are dropped, but
                // stored_games still counts them.
                if (date_is_valid(date, settings.RANK_DAYS, now))
                    append_scalp(*player, scalp, date);
            }
            player->stored_games = entries;
            player->new_games = 0;
            reg.players.push_back(std::move(player));
            image.end();
        }
    } catch (const FileFormatError& error) {
        mark_partial(reg, result, error.what());
        // A partial load returns without an image, so nothing is kept for a later write to copy.
        return result;
    }
    reg.dates_image = image.finish(in->take_content());
    return result;
}

RegisterLoad load_register(const std::filesystem::path& dir, const Settings& settings,
                           const Clock& clock, Register& reg) {
    discard_register(reg);
    // With RANK_DAYS 1 or more Daty.stt comes first. Only a missing Daty.stt falls through; an
    // unreadable one returns as unreadable.
    if (settings.RANK_DAYS >= 1) {
        RegisterLoad from_dates = load_register_from_dates(dir, settings, clock, reg);
        if (from_dates.opened)
            return from_dates;
    }
    std::optional<RecordReader> players;
    try {
        players = open_records(dir, kPlayersFile);
    } catch (const FileReadError& error) {
        RegisterLoad result;
        mark_unreadable(reg, result, error);
        return result;
    }
    // Neither file exists: the register is empty and opened stays false.
    if (!players)
        return {};
    // Both files are read here, one after the other; their texts are then
    // parsed side by side.
    std::optional<RecordReader> dates;
    FileIdentity identity;
    std::string dates_error;
    try {
        dates = open_records(dir, kDatesFile, identity);
    } catch (const FileReadError& error) {
        // A read failure of Daty.stt is kept rather than thrown. The players are still loaded, and
        // take_stored_counts then marks the register partial.
        dates_error = error.what();
    }
    std::future<StoredCounts> counting;
    if (dates) {
        try {
            // Counting runs beside the parsing of Zawodnicy.stt. dates is reset afterwards, so the
            // fallback below does not count the file a second time.
            counting =
                std::async(std::launch::async, count_stored_entries, std::move(*dates), identity);
            dates.reset();
        } catch (const std::system_error&) {
            // No thread to spare: counted after Zawodnicy.stt instead.
        }
    }
    RegisterLoad result = load_from_players_file(*players, clock, reg);
    StoredCounts counts;
    if (counting.valid()) {
        // Waits for the worker to finish counting.
        counts = counting.get();
    } else if (dates) {
        counts = count_stored_entries(std::move(*dates), identity);
    }
    // The counts, the image and any Daty.stt fault are joined only after the players exist, since
    // they are matched by name.
    take_stored_counts(reg, result, std::move(counts), dates_error);
    return result;
}

player_* find_player(const Register& reg, std::string_view first_name, std::string_view surname) {
    // A linear search that compares bytes and returns the first match, so of two players with the
    // same name only the earlier is found.
    for (const auto& player : reg.players) {
        if (player->first_name == first_name && player->surname == surname)
            return player.get();
    }
    return nullptr;
}

}  // namespace selvano
