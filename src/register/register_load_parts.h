// The pieces of a register load from Zawodnicy.stt that the whole load and
// the load of the list first (register/register_histories.h) share: the
// parse of the players, the count of what Daty.stt holds for each, and how
// that count is joined to the players.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/dates.h"
#include "core/file_read.h"
#include "register/dates_image.h"
#include "register/record_reader.h"
#include "register/register_files.h"

namespace selvano {

// The records of Zawodnicy.stt, from the reader `in` opened on it, appended to
// reg.players; a faulty record stops the load and makes the register partial.
RegisterLoad load_from_players_file(RecordReader& in, const Clock& clock, Register& reg);

// What Daty.stt says of the players loaded from Zawodnicy.stt: how many dated
// entries each record holds. The dates are not used here: one that is not a
// real day is only a warning (the first one), since the next write copies the
// record as it stands. A fault stops the count; the records before it stand.
struct StoredCounts {
    // Key and entry count of each record, in file order: the image's own
    // records when an image could be kept of the file, these otherwise.
    std::vector<DatesRecord> records;
    std::string error;
    std::string warning;
    std::shared_ptr<const DatesImage> image;
};

// Reads nothing but the text it is given, so it can run beside the parsing of
// Zawodnicy.stt.
StoredCounts count_stored_entries(RecordReader in, const FileIdentity& identity);

// Joins the counts to reg.players, which must be in the order of Zawodnicy.stt,
// with the image, the warning, and the error (or `dates_error`, Daty.stt not
// readable) that makes the register partial.
void take_stored_counts(Register& reg, RegisterLoad& result, StoredCounts counts,
                        const std::string& dates_error);

}  // namespace selvano
