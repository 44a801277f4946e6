#include "core/large_buffer.h"

#include <cstdint>

#include "core/platform.h"

namespace selvano {
namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;

}  // namespace

void reserve_large(std::string& text, std::size_t size) {
    const bool fresh = text.capacity() < size;
    text.reserve(size);
    if (!fresh || size < 2 * kLargePage)
        return;
    // Only whole large pages inside the text; the advice is a hint, and a
    // system that does not take it just gives ordinary pages.
    const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t from = (begin + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t to = (begin + text.capacity()) & ~(kLargePage - 1);
    if (to > from)
        platform::advise_large_pages(reinterpret_cast<void*>(from), to - from);
}

}  // namespace selvano
