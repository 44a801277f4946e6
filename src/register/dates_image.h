// What a load of the register found in Daty.stt, kept with the register so
// that its next write copies the unchanged histories without reading and
// checking the whole file again. It stands for the file only while the file
// on disk is still the one that was read (same identity); otherwise the write
// reads the file as it is now.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_read.h"

namespace selvano {

struct DatesRecord {
    std::string key;  // name_key of the record's header
    int entries = 0;  // the count its header gives
    size_t from = 0;  // its entry lines in the text: from the first scalp
    size_t to = 0;    // to the end of the last date, its line end not included
};

struct DatesImage {
    std::string text;
    FileIdentity identity;
    // Every record, in file order; each has all its entries in the form the
    // program writes them, so that they can be copied as they stand.
    std::vector<DatesRecord> records;

    std::string_view entries(const DatesRecord& record) const {
        if (record.to <= record.from)
            return {};
        return std::string_view(text).substr(record.from, record.to - record.from);
    }
};

// Collects the image while a load reads the file record by record. It is
// given to the register only when the whole file was read and every entry
// stood in the written form.
class DatesImageBuilder {
  public:
    explicit DatesImageBuilder(FileIdentity identity) : identity_(identity) {}

    // A record's header was read up to `position`, the line end before its
    // first entry.
    void begin(std::string key, int entries, size_t position) {
        current_ = {std::move(key), entries, position + 1, position + 1};
    }
    // One entry read in the written form, up to `position`.
    void entry_read(size_t position) { current_.to = position; }
    // An entry that was not in the written form: the image cannot copy it.
    void entry_rewritten() { usable_ = false; }
    void end() { records_.push_back(std::move(current_)); }

    // The image, with the text the load read and the records; nullptr when it
    // cannot be used, and the records then stay for take_records().
    std::shared_ptr<const DatesImage> finish(std::string text);
    // The records read so far that no image took: a count that stopped at a
    // fault, or a file with entries in another form, still needs them.
    std::vector<DatesRecord> take_records() { return std::move(records_); }

  private:
    FileIdentity identity_;
    DatesRecord current_;
    std::vector<DatesRecord> records_;
    bool usable_ = true;
};

}  // namespace selvano
