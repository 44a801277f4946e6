// The new Daty.stt of a register write: the old file's records merged with
// the register, each history kept as one piece where the old file (or what the
// load kept of it) already holds it in the written form.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"
#include "register/dates_image.h"

namespace selvano {

// The new Daty.stt: text of its own, with the unchanged histories of the kept
// image of the old file in between, in order, so they need not be copied.
struct DatesText {
    struct Piece {
        bool from_image;
        size_t offset;
        size_t length;
    };
    std::shared_ptr<const DatesImage> image;
    std::string own;
    std::vector<Piece> pieces;

    std::vector<std::string_view> views() const {
        std::vector<std::string_view> out;
        out.reserve(pieces.size());
        for (const Piece& piece : pieces) {
            const std::string_view from = piece.from_image ? image->text : own;
            out.push_back(from.substr(piece.offset, piece.length));
        }
        return out;
    }
    std::string flat() const;
};

// Daty.stt as the register write makes it. A file that exists but cannot be
// read throws FileReadError, one whose contents are faulty FileFormatError.
DatesText dates_file_text(const std::filesystem::path& dir, const Register& reg);

}  // namespace selvano
