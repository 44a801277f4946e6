// Symbolic links for the tests, on every system. MinGW's std::filesystem
// cannot make them ("Function not implemented") nor tell one from its target;
// Windows' own calls can, where the user may make links (developer mode).
// Wine 8 makes none: its CreateSymbolicLinkW answers success and does
// nothing, so every link is looked for after it is made.
#pragma once

#include <filesystem>

namespace selvano::test {

// Why a test that needs a link is skipped where make_symbolic_link fails.
inline constexpr const char* kNoSymbolicLinks =
    "this system makes no symbolic links (Wine 8: CreateSymbolicLinkW does nothing)";

// Makes `link` lead to `target` (a folder link when `target` is a folder);
// false when Windows made no link. On Linux a link that cannot be made throws.
bool make_symbolic_link(const std::filesystem::path& target, const std::filesystem::path& link);

// Whether `path` itself is a symbolic link (not followed).
bool is_symbolic_link(const std::filesystem::path& path);

}  // namespace selvano::test
