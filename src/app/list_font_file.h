// Czcionka.stt: the point size of the lists' text, chosen with Ctrl + plus,
// Ctrl + minus and Ctrl + 0. One line "LIST_FONT <points>", written only once
// a size other than the default is chosen, so Config.stt stays as every
// version writes it.
#pragma once

#include <filesystem>

namespace selvano {

inline constexpr const char* kListFontFile = "Czcionka.stt";

inline constexpr int kDefaultListFontSize = 10;
inline constexpr int kSmallestListFontSize = 8;
inline constexpr int kLargestListFontSize = 24;

// The size kept in `data_dir`: the default when there is no file, or when it
// holds anything but the key and a whole number of the range. A file that
// exists but cannot be read throws FileReadError naming it.
int read_list_font_size(const std::filesystem::path& data_dir);

// Keeps `points` through a work file renamed over Czcionka.stt; the default
// makes no file where there is none. Throws FileWriteError when it cannot.
void write_list_font_size(const std::filesystem::path& data_dir, int points);

}  // namespace selvano
