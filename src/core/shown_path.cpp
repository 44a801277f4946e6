/*
 * Turns a relative path into forward-slash name bytes, converted to code page 1250 when possible.
 */
#include "core/shown_path.h"

#include "core/cp1250.h"
#include "core/platform.h"

namespace selvano {

std::string shown_path(const std::filesystem::path& relative) {
    const std::string name = platform::generic_name_bytes(relative);
    return utf8_to_cp1250(name).value_or(name);
}

}  // namespace selvano
