#include "core/tournament_paths.h"

#include <algorithm>
#include <array>

#include "core/cp1250.h"
#include "core/file_commit.h"
#include "core/platform.h"

namespace selvano {
namespace {

// Files of the working directory that a tournament folder must never take the
// place of (with their work files).
constexpr std::array<std::string_view, 11> kProgramFiles = {
    "Config.stt", "Config.tmp", "Zawodnicy.stt", "Zawodnicy.tmp", "Daty.stt",   "Daty.tmp",
    "baza.stt",   "baza.tmp",   "Ranking.txt",   "Ranking.tmp",   kJournalFile,
};

// The rebuild's backups lie in this folder of the working directory
// (ranking/rebuild_backup.h): a tournament of that name would share it, and
// the next rebuild would put its backups inside the tournament's folder.
constexpr const char* kProgramFolder = "kopia";

// Characters Windows refuses in a file name: a folder made under such a name
// could not be copied to a director's Windows machine.
constexpr std::string_view kWindowsForbidden = ":*?\"<>|";

char ascii_upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Windows does not tell "Kopia" from "kopia": neither may take the place of
// the program's own files and folder. Compared letter by letter: every
// tournament of baza.stt is asked when the archive is written.
bool same_on_windows(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ascii_upper(x) == ascii_upper(y);
           });
}

// Names Windows gives to its devices, in any case and with any extension
// ("con", "NUL.txt", "com1 .stt"): a folder of that name cannot be made there.
bool is_windows_device_name(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    for (const std::string_view device : {"CON", "PRN", "AUX", "NUL"}) {
        if (same_on_windows(base, device))
            return true;
    }
    return base.size() == 4 &&
           (same_on_windows(base.substr(0, 3), "COM") ||
            same_on_windows(base.substr(0, 3), "LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

bool is_control(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// The code page gives these bytes no letter: on disk they would all become
// the same replacement character, and two names one folder.
bool is_undefined(unsigned char byte) {
    return byte >= 0x80 && cp1250_to_unicode(byte) == 0;
}

}  // namespace

std::string tournament_name_problem(std::string_view name) {
    if (name.empty())
        return pl("Proszę podać nazwę turnieju");
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\')
            return pl("Nazwa turnieju nie może zawierać znaków „/” ani „\\”.");
        if (kWindowsForbidden.find(c) != std::string_view::npos)
            return pl("Nazwa turnieju nie może zawierać znaków : * ? \" < > |.");
        if (is_control(byte))
            return pl("Nazwa turnieju nie może zawierać znaków sterujących.");
        if (is_undefined(byte)) {
            return pl("Nazwa turnieju zawiera znak spoza strony kodowej 1250 (kod ") +
                   std::to_string(byte) + ").";
        }
    }
    if (name.front() == '.' || name.front() == '-')
        return pl("Nazwa turnieju nie może zaczynać się od kropki ani od łącznika.");
    if (name.back() == '.' || name.back() == ' ')
        return pl("Nazwa turnieju nie może kończyć się kropką ani spacją.");
    if (is_windows_device_name(name))
        return pl(
            "Nazwa turnieju nie może być nazwą urządzenia systemu Windows (CON, PRN, AUX, "
            "NUL, COM1-COM9, LPT1-LPT9).");
    if (cp1250_to_utf8(name).size() > kMaxNameBytes) {
        return pl(
            "Nazwa turnieju jest za długa, by nazwać nią folder i pliki turnieju - proszę ją "
            "skrócić.");
    }
    for (std::string_view own : kProgramFiles) {
        if (same_on_windows(name, own))
            return pl("Nazwa turnieju nie może być nazwą pliku programu (") + std::string(own) +
                   ").";
    }
    if (same_on_windows(name, kProgramFolder))
        return pl("Nazwa turnieju nie może być nazwą folderu programu (") + kProgramFolder + ").";
    return {};
}

void require_tournament_name(std::string_view name) {
    const std::string problem = tournament_name_problem(name);
    if (!problem.empty())
        throw TournamentNameError(problem);
}

std::filesystem::path tournament_folder(const std::filesystem::path& data_dir,
                                        std::string_view name) {
    require_tournament_name(name);
    return data_dir / platform::path_from_cp1250(name);
}

std::filesystem::path tournament_state_file(const std::filesystem::path& data_dir,
                                            std::string_view name) {
    return tournament_folder(data_dir, name) /
           platform::path_from_cp1250(std::string(name) + ".stt");
}

std::filesystem::path tournament_file(const std::filesystem::path& data_dir, std::string_view name,
                                      std::string_view file_name) {
    return tournament_folder(data_dir, name) / platform::path_from_cp1250(file_name);
}

std::string state_file_display_name(std::string_view name) {
    return std::string(name) + "/" + std::string(name) + ".stt";
}

}  // namespace selvano
