// Every file operation of the program under a failing disk: for each of them,
// the n-th open, read, write, fsync, close or rename fails (EIO, ENOSPC, or a
// read that ends early), for every n. Each time the operation must say which
// file failed and why, no file may be shorter than before, and running the
// operation again on a sound disk must give the full data.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app/settings_file.h"
#include "core/cp1250.h"
#include "core/dates.h"
#include "core/errors.h"
#include "faulty_files.h"
#include "register/register_files.h"
#include "register_test_support.h"
#include "storage/continue_tournament.h"
#include "storage/state_format.h"
#include "storage/tournament_files.h"
#include "storage_test_support.h"
#include "temp_dir.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// Every file under `dir`, by its path relative to it.
Files snapshot(const fs::path& dir) {
    // Only regular files are kept, and keys are relative to dir, so snapshots of two different
    // temporary folders compare equal when they hold the same names and bytes.
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files[fs::relative(entry.path(), dir).string()] = text.str();
    }
    return files;
}

// What an operation reported (empty when it went through) and what it read.
struct Outcome {
    // Kept as thrown, in the program's encoding; run_faults converts it with cp1250_to_utf8 before
    // searching it.
    std::string error;
    std::string data;
};

// run_faults gives each case a fresh folder and calls prepare there outside the fault override, so
// prepare's own file calls are neither counted nor failed; run then works under the override.
struct Scenario {
    std::string name;
    std::vector<std::string> files;  // the files a message may name
    bool appends;                    // running it again adds the new text again
    std::function<void(const fs::path&)> prepare;
    // Its data is compared between runs in different folders, so it must not depend on the folder
    // path.
    std::function<Outcome(const fs::path&)> run;
};

// Every load and read here uses the same fixed time, so two runs of an operation give comparable
// data.
FixedClock clock_at_noon() {
    return FixedClock{test::test_now()};
}

// One line per player, with names, town, rank, games and stored_games followed by the first games
// scalps. Each player's scalps must hold at least games entries.
std::string register_digest(const Register& reg) {
    std::string out;
    for (const auto& p : reg.players) {
        out += p->first_name + " " + p->surname + " " + p->town + " " + std::to_string(p->rank) +
               " " + std::to_string(p->games) + " " + std::to_string(p->stored_games) + ":";
        for (int i = 0; i < p->games; ++i)
            out += " " + std::to_string(p->scalps[static_cast<size_t>(i)]);
        out += "\n";
    }
    return out;
}

// Each stream is a temporary, so its file is closed at the end of its statement, before the next
// file is written or the operation runs.
void put_register_files(const fs::path& dir) {
    std::ofstream(dir / "Zawodnicy.stt", std::ios::binary)
        << test::register_data("screen_Zawodnicy.stt");
    std::ofstream(dir / "Daty.stt", std::ios::binary) << test::register_data("screen_Daty.stt");
}

// Trouble is reported through register_load_notice rather than thrown, and that notice becomes the
// error. RANK_DAYS decides which file is read first: Daty.stt with 3650, Zawodnicy.stt with 0, as
// UnreadableRegisterFileIsNeverAnEmptyRegister checks.
Outcome load(const fs::path& dir, int rank_days) {
    Settings settings;
    settings.RANK_DAYS = rank_days;
    Register reg;
    const FixedClock clock = clock_at_noon();
    load_register(dir, settings, clock, reg);
    return {register_load_notice(reg), register_digest(reg)};
}

// A player with two fresh scalps, so that both register files grow.
player_& add_new_player(Register& reg) {
    // The player lives in a unique_ptr, so the returned reference stays valid when reg.players
    // grows.
    auto player = std::make_unique<player_>();
    player->first_name = "Nowy";
    player->surname = "Gracz";
    player->town = "Opole";
    player->rank = 150;
    for (int scalp : {140, 160})
        append_scalp(*player, scalp, date_from_ymd(2026, 12, 1));
    player->stored_games = player->games;
    reg.players.push_back(std::move(player));
    return *reg.players.back();
}

// Only Error and its subclasses become an error Outcome, with empty data; any other exception
// escapes and fails the test.
template <typename Operation>
Outcome reported(Operation&& operation) {
    try {
        return {{}, operation()};
    } catch (const Error& error) {
        return {error.what(), {}};
    }
}

std::unique_ptr<tournament_> fixture_tournament(Register& reg) {
    test::ScriptedPrompt prompt;
    const FixedClock clock = clock_at_noon();
    // The read gets a folder path that does not exist and a scripted prompt; the tournament is
    // then renamed Jesien, the folder and file name the save and continue scenarios use.
    ReadContext context{reg, "/nonexistent", prompt, clock};
    StateStream in(test::storage_fixture("v15.stt"), "v15.stt");
    StateRead read = read_state_file(in, "Jesien", context);
    read.tournament->name = "Jesien";
    return std::move(read.tournament);
}

// What the program holds in memory when it writes: the register of the
// fixture files with one new player, and a tournament read from a state file.
struct Memory {
    Register reg;
    const player_* added = nullptr;
    // Declared before jesien, so it is built before the constructor body reads the tournament
    // against it.
    Register tournament_register = test::fixture_register();
    std::unique_ptr<tournament_> jesien;

    Memory() {
        // The folder disappears when the constructor ends; the scenarios use only the register
        // loaded into reg.
        test::TempDir dir;
        put_register_files(dir.path());
        const FixedClock clock = clock_at_noon();
        load_register(dir.path(), Settings{}, clock, reg);
        added = &add_new_player(reg);
        jesien = fixture_tournament(tournament_register);
    }
};

// The lambdas hold references into memory, so memory must outlive the returned scenarios, as it
// does in the test's loop.
std::vector<Scenario> scenarios(const Memory& memory) {
    const tournament_& jesien = *memory.jesien;
    const std::string settings_text =
        "PASSWORD_EMPTY _\r\nRANK_GAMES 60\r\nRANK_START 10\r\nBYE_SMALL 200\r\nRANK_DAYS 0\r\n";
    return {
        {"load register from Daty.stt",
         {"Daty.stt"},
         false,
         put_register_files,
         [](const fs::path& dir) { return load(dir, 3650); }},
        {"load register from Zawodnicy.stt",
         {"Zawodnicy.stt", "Daty.stt"},
         false,
         put_register_files,
         [](const fs::path& dir) { return load(dir, 0); }},
        {"write register",
         {"Zawodnicy.stt", "Daty.stt"},
         false,
         put_register_files,
         [&memory](const fs::path& dir) {
             // Write operations return no data, so their repeat runs are judged by the files
             // alone.
             return reported([&] {
                 write_register(dir, memory.reg);
                 return std::string();
             });
         }},
        {"append players",
         {"Zawodnicy.stt", "Daty.stt"},
         true,
         put_register_files,
         [&memory](const fs::path& dir) {
             return reported([&] {
                 append_players(dir, memory.reg, {memory.added});
                 return std::string();
             });
         }},
        {"append to archive",
         {"baza.stt"},
         true,
         [](const fs::path& dir) {
             std::ofstream(dir / "baza.stt", std::ios::binary) << test::storage_fixture("baza.stt");
         },
         [&jesien](const fs::path& dir) {
             return reported([&] {
                 append_to_archive(dir, jesien);
                 return std::string();
             });
         }},
        {"save tournament",
         {"Jesien.stt"},
         false,
         [](const fs::path& dir) {
             // This Jesien.stt holds only a version line, and the no-shorter check applies to it
             // while save_tournament replaces it.
             fs::create_directory(dir / "Jesien");
             std::ofstream(dir / "Jesien" / "Jesien.stt", std::ios::binary) << "VERSION 15\n";
         },
         [&jesien](const fs::path& dir) {
             return reported([&] {
                 save_tournament(dir, jesien);
                 return std::string();
             });
         }},
        {"write settings",
         {"Config.stt"},
         false,
         [settings_text](const fs::path& dir) {
             std::ofstream(dir / "Config.stt", std::ios::binary) << settings_text;
         },
         [](const fs::path& dir) {
             return reported([&] {
                 write_settings(dir, {PasswordChange::Kind::none, {}}, {}, 100, 20, 300, 365);
                 return std::string();
             });
         }},
        {"continue a tournament",
         {"Zawodnicy.stt", "Daty.stt", "Jesien/Jesien.stt"},
         false,
         [](const fs::path& dir) {
             // write_register runs in prepare, so only continue_tournament's own calls are counted
             // and failed.
             Register reg = test::fixture_register();
             write_register(dir, reg);
             fs::create_directory(dir / "Jesien");
             std::ofstream(dir / "Jesien" / "Jesien.stt", std::ios::binary)
                 << test::storage_fixture("v15.stt");
         },
         [](const fs::path& dir) {
             return reported([&] {
                 AppState state;
                 test::ScriptedPrompt prompt;
                 const FixedClock clock = clock_at_noon();
                 const LoadStatus status = continue_tournament(state, dir, "Jesien", prompt, clock);
                 // A status other than loaded and any register notice are thrown, so reported
                 // turns both into a message that must name a file and the reason.
                 if (status != LoadStatus::loaded)
                     throw Error("not loaded, status " + std::to_string(static_cast<int>(status)));
                 const std::string notice = register_load_notice(state.register_list);
                 if (!notice.empty())
                     throw Error(notice);
                 // The data joins the written state text with the register digest, so a second run
                 // must rebuild both exactly as on a sound disk.
                 return write_state(*state.current_tournament) +
                        register_digest(state.register_list);
             });
         }},
    };
}

// cases counts only runs where a failure was injected; problems gathers every finding so one test
// run lists them all.
struct Figures {
    int cases = 0;
    std::vector<std::string> problems;
};

void run_faults(const Scenario& scenario, Figures& figures) {
    // The operation on a sound disk, and how many calls it makes.
    test::TempDir clean;
    scenario.prepare(clean.path());
    // With n 0 no call fails; this object only counts the calls, which bounds the loop over n
    // below.
    test::FaultyFiles counter(0, 0);
    Outcome expected;
    {
        FileOperationsOverride use(counter);
        expected = scenario.run(clean.path());
    }
    // A fatal assertion here returns from run_faults only, so the test goes on with the next
    // scenario.
    ASSERT_EQ(expected.error, "") << scenario.name;
    const Files expected_files = snapshot(clean.path());
    ASSERT_GT(counter.calls(), 0) << scenario.name;

    // Each fault kind is tried at every call index of the sound run: an operation of 12 calls
    // gives up to 36 cases, each in a fresh folder.
    for (int error : {EIO, ENOSPC, test::FaultyFiles::kEndsEarly}) {
        for (int n = 1; n <= counter.calls(); ++n) {
            // For example "save tournament, call 4, read ends early"; the errno cases carry the
            // strerror text.
            const std::string label =
                scenario.name + ", call " + std::to_string(n) + ", " +
                (error == test::FaultyFiles::kEndsEarly ? std::string("read ends early")
                                                        : std::string(std::strerror(error)));
            auto problem = [&](const std::string& what) {
                figures.problems.push_back(label + ": " + what);
            };
            test::TempDir dir;
            scenario.prepare(dir.path());
            const Files before = snapshot(dir.path());
            test::FaultyFiles faults(n, error);
            Outcome outcome;
            {
                FileOperationsOverride use(faults);
                outcome = scenario.run(dir.path());
            }
            // A case where no call failed is neither counted nor checked.
            if (!faults.failed())
                continue;  // only a read can end early
            ++figures.cases;

            const std::string message = cp1250_to_utf8(outcome.error);
            // A short read must be reported with this fixed phrase, and EIO or ENOSPC with the
            // system's strerror text for that code.
            const std::string reason = error == test::FaultyFiles::kEndsEarly
                                           ? std::string("odczytano mniej bajtów")
                                           : std::string(std::strerror(error));
            // Naming any one of the scenario's files is enough.
            bool names_file = false;
            for (const std::string& file : scenario.files)
                names_file = names_file || message.find(file) != std::string::npos;
            if (message.empty()) {
                problem("the failure was not reported");
            } else if (!names_file || message.find(reason) == std::string::npos) {
                problem("the message lacks the file or the reason: " + message);
            }

            const Files after = snapshot(dir.path());
            // Files present before are checked by length only; files that are new are judged
            // further down.
            for (const auto& [path, text] : before) {
                const auto now = after.find(path);
                if (now == after.end() || now->second.size() < text.size())
                    problem(path + " is shorter than before");
            }

            // Again on a sound disk: nothing may be missing. An append that went
            // through (only the last flush failed) is not made twice.
            if (!scenario.appends || after != expected_files) {
                // Appends are skipped only when the files already equal the sound result; this
                // second run has no fault override.
                const Outcome again = scenario.run(dir.path());
                if (!again.error.empty())
                    problem("the second run failed: " + cp1250_to_utf8(again.error));
                // For the write scenarios both sides are empty, so this compares the load digests
                // and the continued tournament.
                if (again.data != expected.data)
                    problem("the second run read other data");
            }
            const Files final_files = snapshot(dir.path());
            for (const auto& [path, text] : expected_files) {
                const auto now = final_files.find(path);
                // A file absent before counts as empty old text, so all of its expected text must
                // appear.
                const std::string old = before.count(path) ? before.at(path) : std::string();
                if (now == final_files.end()) {
                    problem(path + " is missing");
                } else if (!scenario.appends && now->second != text) {
                    problem(path + " differs from a run on a sound disk");
                } else if (scenario.appends &&
                           (now->second.compare(0, old.size(), old) != 0 ||
                            now->second.find(text.substr(old.size())) == std::string::npos)) {
                    // With old text AB and a sound result ABCD, the file must start with AB and
                    // contain CD: ABCD and ABCDCD pass, ACD fails.
                    problem(path + " lost old or new text");
                }
            }
            // Every expected file is already required above, so a different count means an extra
            // file remains.
            if (final_files.size() != expected_files.size())
                problem("other files than on a sound disk (a work file left?)");
        }
    }
}

TEST(FileFaults, EveryFailingCallIsReportedAndLosesNothing) {
    // One Memory serves all scenarios, which take it only by const reference.
    const Memory memory;
    Figures figures;
    for (const Scenario& scenario : scenarios(memory)) {
        SCOPED_TRACE(scenario.name);
        run_faults(scenario, figures);
    }
    std::string listed;
    // At most 30 problems are listed; the count printed before them is the full number.
    for (size_t i = 0; i < figures.problems.size() && i < 30; ++i)
        listed += figures.problems[i] + "\n";
    EXPECT_TRUE(figures.problems.empty())
        << figures.problems.size() << " problems in " << figures.cases << " cases:\n"
        << listed;
    // Printed on success too, so the number of injected failures shows in the test log.
    std::cout << "[ figures  ] " << figures.cases << " injected failures, "
              << figures.problems.size() << " problems\n";
}

TEST(FileFaults, UnreadableRegisterFileIsNeverAnEmptyRegister) {
    test::TempDir dir;
    put_register_files(dir.path());
    const std::string dates = dir.read("Daty.stt");
    // Both settings are tried so that each register file in turn is the one read first, with a
    // fresh FaultyFiles per pass.
    for (int rank_days : {0, 3650}) {
        SCOPED_TRACE(rank_days);
        // The file the load reads first fails on its first read.
        test::FaultyFiles faults(2, EIO);
        Settings settings;
        settings.RANK_DAYS = rank_days;
        Register reg;
        const FixedClock clock = clock_at_noon();
        RegisterLoad result;
        {
            FileOperationsOverride use(faults);
            result = load_register(dir.path(), settings, clock, reg);
        }
        // The load returns rather than throws: the file opened but could not be read, and the
        // register is marked partial with no players.
        EXPECT_TRUE(result.opened);
        EXPECT_TRUE(result.unreadable);
        EXPECT_TRUE(reg.partial);
        EXPECT_TRUE(reg.players.empty());
        EXPECT_NE(reg.load_error.find(rank_days ? "Daty.stt" : "Zawodnicy.stt"), std::string::npos)
            << reg.load_error;
        // A partial register must not be written, so a failed load can never overwrite Daty.stt
        // with an empty register; its bytes are checked next.
        EXPECT_THROW(write_register(dir.path(), reg), RegisterPartialError);
        EXPECT_EQ(dir.read("Daty.stt"), dates);
    }
}

TEST(FileFaults, FolderInPlaceOfAFileIsReportedAsSuch) {
    test::TempDir dir;
    fs::create_directory(dir / "Daty.stt");
    try {
        // A folder at the path is a read error naming the file, while an absent file gives an
        // empty optional.
        read_file(dir / "Daty.stt");
        FAIL() << "a folder was read as a file";
    } catch (const FileReadError& error) {
        const std::string text = cp1250_to_utf8(error.what());
        EXPECT_NE(text.find("Daty.stt"), std::string::npos) << text;
        EXPECT_NE(text.find("folder"), std::string::npos) << text;
    }
    EXPECT_FALSE(read_file(dir / "Brak.stt").has_value());
}

}  // namespace
}  // namespace selvano
