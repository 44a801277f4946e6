// Room for a text of tens of megabytes (a new baza.stt, Daty.stt), given at
// once. Each page of new memory costs a fault on its first write; for texts
// this large the system is asked to back them with large pages where it can,
// which spares most of those faults. Nothing changes but the speed.
#pragma once

#include <cstddef>
#include <string>

namespace selvano {

// Reserves room for `size` characters in the empty `text`.
void reserve_large_text(std::string& text, std::size_t size);

}  // namespace selvano
