// How messages name a file inside the data directory
// ("kopia/2026-12-15_1432/baza.stt"): its relative path in code page 1250,
// or as it lies on disk when it has a character outside that code page.
#pragma once

#include <filesystem>
#include <string>

namespace selvano {

std::string shown_path(const std::filesystem::path& relative);

}  // namespace selvano
