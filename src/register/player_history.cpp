#include "register/player_history.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/cp1250.h"
#include "core/file_read.h"
#include "register/dates_image.h"
#include "register/name_key.h"
#include "register/record_reader.h"
#include "register/register_files.h"

namespace selvano {
namespace {

// Where the player's record stands among the file's records: the key the file
// knows the player by and how many players of the same name come before it.
struct RecordPlace {
    std::string key;
    int occurrence = 0;
};

std::string file_key(const player_& player) {
    return player.name_changed ? name_key(player.old_first_name, player.old_surname)
                               : name_key(player.first_name, player.surname);
}

RecordPlace place_of(const Register& reg, const player_& player) {
    RecordPlace place{file_key(player), 0};
    for (const auto& other : reg.players) {
        if (other.get() == &player)
            break;
        if (file_key(*other) == place.key)
            ++place.occurrence;
    }
    return place;
}

void read_entries(RecordReader& in, int count, std::vector<DatedScalp>& out) {
    out.reserve(out.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (const auto entry = in.written_entry(false)) {
            out.push_back({entry->scalp, in.date(entry->date)});
        } else {
            const int scalp = in.scalp();
            out.push_back({scalp, in.date(in.date_text())});
        }
    }
}

// The record from the image the load kept; nullopt when the file has no such record.
std::optional<std::vector<DatedScalp>> from_image(const DatesImage& image,
                                                  const RecordPlace& place) {
    int seen = 0;
    for (const DatesRecord& record : image.records) {
        if (record.key != place.key || seen++ != place.occurrence)
            continue;
        // The entries stand in the written form, each after a line end.
        RecordReader in(TokenReader("\n" + std::string(image.entries(record)), kDatesFile));
        std::vector<DatedScalp> entries;
        read_entries(in, record.entries, entries);
        return entries;
    }
    return std::nullopt;
}

std::optional<std::vector<DatedScalp>> from_file(const std::filesystem::path& dir,
                                                 const RecordPlace& place) {
    std::optional<std::string> text = read_file(dir / kDatesFile, kDatesFile);
    if (!text)
        return std::nullopt;
    RecordReader in(TokenReader(std::move(*text), kDatesFile));
    const std::string entry_count = pl("liczba wpisów");
    int seen = 0;
    while (!in.at_end()) {
        in.begin_record();
        const std::string first(in.first_name());
        const std::string key = name_key(first, in.surname());
        in.town();
        in.rating();
        const int count = in.count(entry_count, kMaxEntryCount);
        if (key == place.key && seen++ == place.occurrence) {
            std::vector<DatedScalp> entries;
            read_entries(in, count, entries);
            return entries;
        }
        for (int i = 0; i < count; ++i) {
            if (const int taken = in.skip_written_entries(count - i, false)) {
                i += taken - 1;
                continue;
            }
            in.scalp();
            in.date_text();
        }
    }
    return std::nullopt;
}

void append_held(const player_& player, int from, std::vector<DatedScalp>& out) {
    for (int i = std::max(from, 0); i < player.games; ++i) {
        const auto at = static_cast<size_t>(i);
        out.push_back({player.scalps[at], player.dates[at]});
    }
}

}  // namespace

std::vector<DatedScalp> stored_history(const std::filesystem::path& dir, const Register& reg,
                                       const player_& player) {
    const RecordPlace place = place_of(reg, player);
    const std::shared_ptr<const DatesImage>& image = reg.dates_image;
    std::optional<std::vector<DatedScalp>> record;
    if (image != nullptr && file_identity(dir / kDatesFile) == image->identity) {
        record = from_image(*image, place);
    } else {
        record = from_file(dir, place);
    }
    std::vector<DatedScalp> history;
    if (!record) {
        // Not in the file yet: the next write puts every held scalp there.
        append_held(player, 0, history);
        return history;
    }
    history = std::move(*record);
    // The scalps of the last update, still to be appended by the next write.
    if (static_cast<int>(history.size()) < player.stored_games)
        append_held(player, player.games - player.new_games, history);
    return history;
}

}  // namespace selvano
