// The register files' text from the replayed records: Daty.stt, the merge
// of the records with the register, and Zawodnicy.stt.
#include "ranking/archive_replay.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/dates.h"
#include "core/large_buffer.h"
#include "core/number_text.h"
#include "register/record_text.h"

namespace selvano {

void ArchiveReplay::make_dates(const std::function<void(std::string_view)>& put) {
    std::vector<size_t> ids;
    ids.reserve(records_.size());
    size_t entries = 0;
    for (size_t id = 0; id < records_.size(); ++id) {
        if (records_[id].alive) {
            ids.push_back(id);
            entries += records_[id].entries.size();
        }
    }
    std::vector<player_*> owners;
    owners.reserve(reg_.players.size());
    for (const auto& player : reg_.players)
        owners.push_back(player.get());
    merge(ids, owners);

    // Each date's text in a room of fixed size, copied whole into the line.
    struct DateText {
        std::array<char, 32> text{};
        size_t length = 0;
    };
    std::vector<DateText> date_texts(dates_.size());
    for (size_t i = 0; i < dates_.size(); ++i) {
        const std::string text = format_date(dates_[i]);
        date_texts[i].length = std::min(text.size(), date_texts[i].text.size());
        std::copy_n(text.begin(), date_texts[i].length, date_texts[i].text.begin());
    }

    constexpr size_t kBlock = size_t{4} << 20;
    std::string block;
    reserve_large(block, std::min(kBlock, entries * 16 + ids.size() * 64) + kBlock / 2);
    // The entries' lines ("scalp date") are made in a buffer and appended a
    // few kilobytes at a time: appending the scalp, the blank, the date and
    // the line's end one by one cost more than making them.
    char lines[8192];
    // Room for any int, the blank, a date's room, the line's end and the
    // record's end.
    constexpr size_t kLine = 12 + 32 + 2;
    for (const size_t id : ids) {
        const Record& record = records_[id];
        append_record_header(block, *record.owner, record.owner->rank,
                             static_cast<int>(record.entries.size()));
        char* at = lines;
        for (const Entry& entry : record.entries) {
            if (static_cast<size_t>(lines + sizeof lines - at) < kLine) {
                block.append(lines, at);
                at = lines;
            }
            const DateText& date = date_texts[static_cast<size_t>(entry.date)];
            at = put_number(at, entry.scalp, ' ');
            std::memcpy(at, date.text.data(), date.text.size());
            at += date.length;
            *at++ = '\n';
        }
        *at++ = '\n';  // the buffer always has room left for the record's end
        block.append(lines, at);
        if (block.size() >= kBlock) {
            put(block);
            block.clear();
        }
    }
    put(block);
}

std::string ArchiveReplay::players_text() const {
    size_t scalps = 0;
    for (const auto& player : reg_.players)
        scalps += static_cast<size_t>(std::max(player->games, 0));
    std::string players;
    reserve_large(players, scalps * 8 + reg_.players.size() * 64);
    // The scalps are made in a buffer and appended a few kilobytes at a time.
    char line[4096];
    constexpr size_t kNumber = 12;  // any int and its blank
    for (const auto& player : reg_.players) {
        append_record_header(players, *player, player->rank, player->games);
        char* at = line;
        for (int i = 0; i < player->games; ++i) {
            if (static_cast<size_t>(line + sizeof line - at) < kNumber) {
                players.append(line, at);
                at = line;
            }
            at = put_number(at, player->scalps[static_cast<size_t>(i)], ' ');
        }
        players.append(line, at);
        players.append(1, '\n');
    }
    return players;
}

}  // namespace selvano
