// The merge of Daty.stt's old records with the register.
#include "register/dates_file_text.h"

#include <optional>
#include <unordered_map>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/file_read.h"
#include "core/large_buffer.h"
#include "core/text_format.h"
#include "core/token_reader.h"
#include "register/name_key.h"
#include "register/new_entries.h"
#include "register/record_reader.h"
#include "register/record_text.h"
#include "register/register_files.h"

namespace selvano {

std::string DatesText::flat() const {
    size_t size = 0;
    for (const Piece& piece : pieces)
        size += piece.length;
    std::string text;
    reserve_large(text, size);
    for (const std::string_view view : views())
        text.append(view);
    return text;
}

namespace {

// Dates of a player repeat (one per tournament), so the last text is kept.
class DateTexts {
  public:
    const std::string& text(double date) {
        if (!valid_ || date != last_) {
            last_ = date;
            text_ = format_date(date);
            valid_ = true;
        }
        return text_;
    }

  private:
    bool valid_ = false;
    double last_ = 0;
    std::string text_;
};

// "%d %s\n" for one entry, written at once: a tournament brings tens of
// thousands of them.
void append_entry(std::string& out, int scalp, double date, DateTexts& dates) {
    const std::string& day = dates.text(date);
    TextRoom room(out, 24 + day.size());
    char* at = put_int(room.begin(), scalp);
    *at++ = ' ';
    at = put_text(at, day);
    *at++ = '\n';
    room.done(at);
}

// A player without a record gets every entry held in memory.
void append_new_record(std::string& out, const player_& player, DateTexts& dates) {
    append_record_header(out, player, player.rank, held_entry_count(player));
    for_each_held_entry(player,
                        [&](int scalp, double date) { append_entry(out, scalp, date, dates); });
    out.append(1, '\n');
}

// Which register player an old Daty.stt record belongs to. A renamed player is
// known to the file by its old name and is looked for first, so that a new
// player who took that name does not inherit the history. Players of the same
// name take the records in order, each one record.
class RecordOwners {
  public:
    explicit RecordOwners(const Register& reg) {
        for (size_t i = 0; i < reg.players.size(); ++i) {
            const player_& player = *reg.players[i];
            if (player.name_changed) {
                renamed_[name_key(player.old_first_name, player.old_surname)].lines.push_back(i);
            } else {
                unchanged_[name_key(player.first_name, player.surname)].lines.push_back(i);
            }
        }
    }

    std::optional<size_t> take(const std::string& key) {
        for (auto* owners : {&renamed_, &unchanged_}) {
            const auto bucket = owners->find(key);
            if (bucket == owners->end())
                continue;
            if (auto line = bucket->second.take())
                return line;
        }
        return std::nullopt;
    }

  private:
    std::unordered_map<std::string, NameBucket> renamed_;
    std::unordered_map<std::string, NameBucket> unchanged_;
};

// The present Daty.stt, or nullopt when there is none. A file that exists but
// cannot be read stops the write: it would otherwise be replaced without the
// old histories.
std::optional<std::string> read_old_dates(const std::filesystem::path& path) {
    try {
        return read_file(path, kDatesFile);
    } catch (const FileReadError& error) {
        throw FileReadError(error.what() + pl(", więc rejestr nie został zapisany."));
    }
}

// The merge of the old records of Daty.stt with the register, one old record
// after another, then the players that had none as new records.
class DatesMerge {
  public:
    DatesMerge(const Register& reg, size_t expected_size)
        : reg_(reg), owners_(reg), written_(reg.players.size(), false) {
        reserve_large(text_.own, expected_size);
    }

    // Starts the record of the register player an old record belongs to, with
    // its header; false for a player deleted from the register.
    bool begin(const std::string& key, int old_entries) {
        const auto line = owners_.take(key);
        if (!line)
            return false;
        written_[*line] = true;
        current_ = reg_.players[*line].get();
        // Scalps booked since the last write follow the old entries; the
        // header counts exactly the entries written, so the file always reads
        // back whole.
        appends_ = old_entries < current_->stored_games;
        const int fresh = appends_ ? new_entry_count(*current_) : 0;
        append_record_header(text_.own, *current_, current_->rank, old_entries + fresh);
        return true;
    }
    // Where the old entries go, between begin() and end().
    std::string& out() { return text_.own; }
    // The old entries of `record` as the image holds them, without the line
    // end of the last one.
    void copy(const std::shared_ptr<const DatesImage>& image, const DatesRecord& record) {
        text_.image = image;
        close_own_piece();
        text_.pieces.push_back({true, record.from, record.to - record.from});
    }
    void end() {
        if (appends_) {
            for_each_new_entry(*current_, [this](int scalp, double date) {
                append_entry(text_.own, scalp, date, dates_);
            });
        }
        text_.own.append(1, '\n');
    }

    DatesText finish() {
        for (size_t i = 0; i < reg_.players.size(); ++i) {
            if (!written_[i])
                append_new_record(text_.own, *reg_.players[i], dates_);
        }
        close_own_piece();
        return std::move(text_);
    }

  private:
    void close_own_piece() {
        if (text_.own.size() > own_from_)
            text_.pieces.push_back({false, own_from_, text_.own.size() - own_from_});
        own_from_ = text_.own.size();
    }

    const Register& reg_;
    RecordOwners owners_;
    std::vector<bool> written_;
    DatesText text_;
    size_t own_from_ = 0;
    DateTexts dates_;
    const player_* current_ = nullptr;
    bool appends_ = false;
};

// The merge from what the load kept of the file, when the file on disk is
// still that one: the same records in the same order, each entry already in
// the written form, so each history is taken as one piece.
std::optional<DatesText> dates_from_image(const std::filesystem::path& path, const Register& reg) {
    const std::shared_ptr<const DatesImage>& image = reg.dates_image;
    if (image == nullptr || file_identity(path) != image->identity)
        return std::nullopt;
    DatesMerge merge(reg, 64 * reg.players.size());
    for (const DatesRecord& record : image->records) {
        if (!merge.begin(record.key, record.entries))
            continue;  // a player deleted from the register
        if (record.entries > 0) {
            merge.copy(image, record);
            merge.out().append(1, '\n');
        }
        merge.end();
    }
    return merge.finish();
}

}  // namespace

DatesText dates_file_text(const std::filesystem::path& dir, const Register& reg) {
    if (std::optional<DatesText> merged = dates_from_image(dir / kDatesFile, reg))
        return std::move(*merged);
    std::optional<std::string> old = read_old_dates(dir / kDatesFile);
    DatesMerge merge(reg, old ? old->size() + old->size() / 8 : 0);
    if (!old)
        return merge.finish();
    const std::string entry_count = pl("liczba wpisów");
    RecordReader in(TokenReader(std::move(*old), kDatesFile));
    old.reset();
    while (!in.at_end()) {
        in.begin_record();
        const std::string first(in.first_name());
        const std::string key = name_key(first, in.surname());
        in.town();
        in.rating();
        const int entries = in.count(entry_count, kMaxEntryCount);
        if (!merge.begin(key, entries)) {
            // A player deleted from the register: its record is dropped.
            for (int i = 0; i < entries; ++i) {
                if (const int taken = in.skip_written_entries(entries - i, false)) {
                    i += taken - 1;
                    continue;
                }
                in.scalp();
                in.date_text();
            }
            continue;
        }
        // The old entries are copied as they stand when they are written the
        // way this writes them; any other is written anew.
        std::string& out = merge.out();
        for (int copied = 0; copied < entries; ++copied) {
            copied += in.copy_written_entries(entries - copied, out);
            if (copied == entries)
                break;
            append_int(out, in.scalp());
            out.append(1, ' ');
            out.append(in.date_text());
            out.append(1, '\n');
        }
        merge.end();
    }
    return merge.finish();
}

}  // namespace selvano
