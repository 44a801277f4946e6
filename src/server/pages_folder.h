// Where a tournament's web pages lie: the folder www/ in its folder.
#pragma once

#include <filesystem>

namespace selvano::server {

inline std::filesystem::path pages_folder(const std::filesystem::path& tournament_folder) {
    return tournament_folder / "www";
}

}  // namespace selvano::server
