/*
 * Reads and writes the list font size kept in Czcionka.stt: the reader returns the default on any
 * missing or doubtful value, and the writer replaces the file through a work file.
 */
#include "app/list_font_file.h"

#include "core/atomic_file.h"
#include "core/text_format.h"
#include "core/token_reader.h"

namespace selvano {

int read_list_font_size(const std::filesystem::path& data_dir) {
    auto reader = TokenReader::open(data_dir / kListFontFile, kListFontFile);
    if (!reader)
        return kDefaultListFontSize;
    const auto key = reader->try_word();
    const auto value = reader->try_word();
    if (!key || *key != "LIST_FONT" || !value)
        return kDefaultListFontSize;
    // The whole word is the number: "12pt" or "1,5" is no size.
    for (const char digit : *value) {
        // Only digits pass, and at most two of them, so leading_int never sees a long number:
        // "123" is refused by length, "30" passes here but is above 24, and both give 10.
        if (digit < '0' || digit > '9')
            return kDefaultListFontSize;
    }
    if (value->size() > 2)
        return kDefaultListFontSize;
    const int points = leading_int(*value);
    return points >= kSmallestListFontSize && points <= kLargestListFontSize ? points
                                                                             : kDefaultListFontSize;
}

void write_list_font_size(const std::filesystem::path& data_dir, int points) {
    const auto target = data_dir / kListFontFile;
    // Choosing the default with no file leaves none; when a file exists it is rewritten with 10 so
    // the old size does not come back.
    if (points == kDefaultListFontSize && !std::filesystem::exists(target))
        return;
    write_file_atomically(target, default_work_file(target), strprintf("LIST_FONT %d\r\n", points));
}

}  // namespace selvano
