#include "symbolic_link.h"

#include <system_error>

#include "core/platform.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace selvano::test {

namespace fs = std::filesystem;

bool make_symbolic_link(const fs::path& target, const fs::path& link) {
    std::error_code error;
    const bool folder = fs::is_directory(target, error);
#ifdef _WIN32
    // Without administrator rights Windows makes a link only when asked to
    // allow it (developer mode).
    constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    const DWORD flags = kUnprivileged | (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0);
    if (!CreateSymbolicLinkW(link.c_str(), target.c_str(), flags))
        return false;
#else
    // Linux always makes links: a failure here is the test's, thrown.
    if (folder)
        fs::create_directory_symlink(target, link);
    else
        fs::create_symlink(target, link);
#endif
    return is_symbolic_link(link);
}

bool is_symbolic_link(const fs::path& path) {
    platform::FileInfo info;
    return platform::file_info_no_follow(path, info) == 0 && info.kind == platform::FileKind::link;
}

}  // namespace selvano::test
