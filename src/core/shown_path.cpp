#include "core/shown_path.h"

#include "core/cp1250.h"

namespace selvano {

std::string shown_path(const std::filesystem::path& relative) {
    const std::string name = relative.generic_string();
    return utf8_to_cp1250(name).value_or(name);
}

}  // namespace selvano
