// Reads the records of a register file field by field. Every fault (a token
// that is not a number, a record cut short by the end of the file, a name
// longer than 29 characters, a count out of range, a date that is not a real
// day) stops with a FileFormatError naming the file, the line, the record and
// the player.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/token_reader.h"

namespace selvano {

class RecordReader {
  public:
    explicit RecordReader(TokenReader reader) : reader_(std::move(reader)) {}

    // True when only white space is left.
    bool at_end() { return reader_.at_end(); }
    // How far into the text the reader is, and the text itself handed over.
    size_t position() const { return reader_.position(); }
    std::string take_content() { return reader_.take_content(); }

    // Starts the next record (its number and player name appear in messages).
    void begin_record();

    std::string_view first_name();
    std::string_view surname();
    std::string_view town();
    float rating();
    // A count from 0 to `most`.
    int count(std::string_view what, int most);
    int scalp();
    // The date of an entry as it stands in the file, and as a date value.
    std::string_view date_text();
    double date(std::string_view text);

    // An entry of Daty.stt as the program writes it: the line end before it,
    // the scalp as a whole number without "+" or leading zeros, one space and
    // the date word.
    struct WrittenEntry {
        int scalp = 0;
        std::string_view date;
    };
    // The next entry when it stands exactly in that form (and, with
    // `check_date`, its date is a real day); nullopt with nothing read
    // otherwise, so the caller reads it field by field and gets the message
    // that names the fault.
    std::optional<WrittenEntry> written_entry(bool check_date);
    // Passes over up to `most` entries in that form (with `check_date` as
    // above); returns how many.
    int skip_written_entries(int most, bool check_date);
    // Takes up to `most` entries in that form and appends them to `out` as
    // they stand, each with its line end; returns how many were taken.
    int copy_written_entries(int most, std::string& out);

    [[noreturn]] void fail(const std::string& problem) const;
    // The text `fail` would throw: the file, the line, the record, the player and `problem`.
    std::string describe(const std::string& problem) const;

  private:
    [[noreturn]] void fail_at(int line, const std::string& problem) const;
    std::string describe_at(int line, const std::string& problem) const;
    std::string_view field(const std::string& what);
    std::string_view name(const std::string& what);

    TokenReader reader_;
    int record_ = 0;
    bool has_first_name_ = false;
    bool has_surname_ = false;
    std::string first_name_;
    std::string surname_;
};

}  // namespace selvano
