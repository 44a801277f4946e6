#include "setup/tournament_name.h"

#include <array>

#include "core/cp1250.h"
#include "core/file_commit.h"
#include "setup/setup_refusal.h"

namespace selvano {
namespace {

// Files of the working directory that a tournament folder must never take the
// place of (with their work files).
constexpr std::array<std::string_view, 11> kProgramFiles = {
    "Config.stt", "Config.tmp", "Zawodnicy.stt", "Zawodnicy.tmp", "Daty.stt",   "Daty.tmp",
    "baza.stt",   "baza.tmp",   "Ranking.txt",   "Ranking.tmp",   kJournalFile,
};

bool is_control(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string tidy_tournament_name(std::string_view typed) {
    std::string name(typed.substr(0, kMaxNameCharacters));
    for (char& c : name) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            c = '_';
    }
    return name;
}

void check_tournament_name(std::string_view name) {
    if (name.empty())
        throw SetupRefusal(pl("Proszę podać nazwę turnieju"));
    for (char c : name) {
        if (c == '/' || c == '\\') {
            throw SetupRefusal(pl("Nazwa turnieju nie może zawierać znaków „/” ani „\\”."));
        }
        if (is_control(static_cast<unsigned char>(c))) {
            throw SetupRefusal(pl("Nazwa turnieju nie może zawierać znaków sterujących."));
        }
    }
    if (!name.empty() && (name.front() == '.' || name.front() == '-')) {
        throw SetupRefusal(pl("Nazwa turnieju nie może zaczynać się od kropki ani od łącznika."));
    }
    if (cp1250_to_utf8(name).size() > kMaxNameBytes) {
        throw SetupRefusal(
            pl("Nazwa turnieju jest za długa, by nazwać nią folder i pliki turnieju - proszę ją "
               "skrócić."));
    }
    for (std::string_view own : kProgramFiles) {
        if (name == own) {
            throw SetupRefusal(pl("Nazwa turnieju nie może być nazwą pliku programu (") +
                               std::string(own) + ").");
        }
    }
}

std::filesystem::path tournament_folder(const std::filesystem::path& data_dir,
                                        std::string_view name) {
    return data_dir / std::filesystem::path(cp1250_to_utf8(name));
}

std::filesystem::path tournament_state_file(const std::filesystem::path& data_dir,
                                            std::string_view name) {
    return tournament_folder(data_dir, name) / std::filesystem::path(cp1250_to_utf8(name) + ".stt");
}

}  // namespace selvano
