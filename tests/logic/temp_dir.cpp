/*
 * Gives each test a folder of its own under the system's temporary directory: the constructor
 * makes it, the helpers write, read and test files inside it by UTF-8 name, and the destructor
 * removes it with everything in it. Copying is deleted, so only one object ever removes a given
 * folder.
 */
#include "temp_dir.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace selvano::test {

TempDir::TempDir() {
    // A name nobody else has: create_directory fails for one that exists.
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // After a hundred names that all exist, the constructor gives up and throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            base / ("selvano-" + std::to_string(random() % 1'000'000'000'000ULL));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            // Only the owner may use the folder; a failure to set this is ignored and the folder
            // is still used.
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, error);
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder could be made");
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Errors are swallowed so the destructor never throws.
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& content) const {
    std::ofstream out(path_ / utf8_path(name), std::ios::binary);
    out << content;
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(path_ / utf8_path(name), std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened reads as an empty string.
    text << in.rdbuf();
    return text.str();
}

bool TempDir::exists(const std::string& name) const {
    return std::filesystem::exists(path_ / utf8_path(name));
}

}  // namespace selvano::test
