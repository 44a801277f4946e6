// Where the file systems differ: a file replaced while a reader holds it, a
// file held open by another program (Windows), and a save killed by the
// system in the middle (Windows: the test starts itself again as the program
// to be killed; Linux has its own crash test with fork).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/start_up.h"
#include "core/atomic_file.h"
#include "core/cp1250.h"
#include "core/errors.h"
#include "core/file_commit.h"
#include "core/file_read.h"
#include "core/platform.h"
#include "temp_dir.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace selvano {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

std::string read_rest(int fd) {
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = platform::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    return text;
}

TEST(PlatformFiles, AFileIsReplacedWhileTheProgramStillReadsTheOldOne) {
    TempDir dir;
    dir.write("Daty.stt", "old dates\n");
    const int reader = platform::open(dir / "Daty.stt", platform::kOpenRead);
    ASSERT_GE(reader, 0);
    char first[4];
    ASSERT_EQ(platform::read(reader, first, sizeof first), 4);

    if (platform::kOpenFileBlocksReplace) {
        // Windows (and Wine) refuse to replace a file any handle holds open,
        // even one that lets others delete it: the save says so and changes
        // nothing.
        EXPECT_THROW(
            write_file_atomically(dir / "Daty.stt", dir / "Daty.tmp", "new dates, longer\n"),
            FileWriteError);
        EXPECT_EQ(std::string(first, 4) + read_rest(reader), "old dates\n");
        EXPECT_EQ(platform::close(reader), 0);
        EXPECT_EQ(read_file(dir / "Daty.stt"), "old dates\n");
    } else {
        write_file_atomically(dir / "Daty.stt", dir / "Daty.tmp", "new dates, longer\n");
        // The reader goes on in the old file; the name leads to the new one.
        EXPECT_EQ(std::string(first, 4) + read_rest(reader), "old dates\n");
        EXPECT_EQ(platform::close(reader), 0);
        EXPECT_EQ(read_file(dir / "Daty.stt"), "new dates, longer\n");
    }
    EXPECT_FALSE(dir.exists("Daty.tmp"));
}

TEST(PlatformFiles, ACodePage1250NameIsTheSameFileByEveryRoute) {
    TempDir dir;
    const std::string name = pl("Zażółć gęślą jaźń.txt");
    const fs::path path = dir.path() / platform::path_from_cp1250(name);
    write_file_atomically(path, default_work_file(path), "tekst\n");

    EXPECT_EQ(path, dir / "Zażółć gęślą jaźń.txt");
    EXPECT_EQ(platform::name_bytes(path.filename()), "Zażółć gęślą jaźń.txt");
    EXPECT_EQ(platform::path_from_name_bytes(platform::name_bytes(path)), path);
    EXPECT_EQ(file_display_name(path), name);
    EXPECT_EQ(dir.read("Zażółć gęślą jaźń.txt"), "tekst\n");
}

#ifdef _WIN32

// Another program that opens a file without letting others delete it (most
// editors and spreadsheets do) stops Windows from replacing it: the save
// says which file and why, and leaves the file and no work file behind.
TEST(PlatformFilesOnWindows, AFileHeldOpenByAnotherProgramIsNamedInTheMessage) {
    TempDir dir;
    dir.write("Ranking.txt", "old list\n");
    const HANDLE other =
        CreateFileW((dir / "Ranking.txt").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    try {
        write_file_atomically(dir / "Ranking.txt", dir / "Ranking.tmp", "new list\n");
        ADD_FAILURE() << "the file was replaced while another program held it";
    } catch (const FileWriteError& error) {
        const std::string text = cp1250_to_utf8(error.what());
        EXPECT_NE(text.find("Ranking.txt"), std::string::npos) << text;
        EXPECT_NE(text.find("otwarty w innym programie"), std::string::npos) << text;
    }
    CloseHandle(other);
    EXPECT_EQ(dir.read("Ranking.txt"), "old list\n");
    EXPECT_FALSE(dir.exists("Ranking.tmp"));
}

// The child: a save of two files that the system ends at its `step`-th step.
constexpr const char* kChildFolder = "SELVANO_KILLED_SAVE_FOLDER";
constexpr const char* kChildStep = "SELVANO_KILLED_SAVE_STEP";

void save_two_files(const fs::path& data, const CommitHook& hook) {
    FileCommit files(data, hook);
    files.stage(data / "Zawodnicy.stt", "new players\n");
    files.stage(data / "Daty.stt", "new dates\n");
    files.commit();
}

TEST(PlatformFilesOnWindows, KilledSaveChild) {
    const char* folder = std::getenv(kChildFolder);
    const char* step = std::getenv(kChildStep);
    if (folder == nullptr || step == nullptr)
        GTEST_SKIP() << "run by KilledSaveIsFinishedOrUndoneAtTheNextStart";
    const int kill_at = std::atoi(step);
    int steps = 0;
    save_two_files(test::utf8_path(folder), [&](CommitStep) {
        if (++steps == kill_at)
            TerminateProcess(GetCurrentProcess(), 9);
    });
    std::exit(0);  // the save ran to its end before the step came
}

// Runs this test program as the child above; its exit code.
DWORD run_child(const fs::path& data, int step) {
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring command =
        L"\"" + std::wstring(program) + L"\" --gtest_filter=PlatformFilesOnWindows.KilledSaveChild";
    SetEnvironmentVariableW(L"SELVANO_KILLED_SAVE_FOLDER", data.c_str());
    SetEnvironmentVariableW(L"SELVANO_KILLED_SAVE_STEP", std::to_wstring(step).c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    const BOOL started = CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &child);
    SetEnvironmentVariableW(L"SELVANO_KILLED_SAVE_FOLDER", nullptr);
    SetEnvironmentVariableW(L"SELVANO_KILLED_SAVE_STEP", nullptr);
    if (!started)
        return 0xFFFFFFFF;
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return code;
}

// The save killed before each of its steps in turn: at the next start both
// files are old or both new, and no work file or journal is left.
TEST(PlatformFilesOnWindows, KilledSaveIsFinishedOrUndoneAtTheNextStart) {
    bool ran_to_end = false;
    for (int step = 1; step < 40 && !ran_to_end; ++step) {
        SCOPED_TRACE("killed before step " + std::to_string(step));
        TempDir dir;
        dir.write("Zawodnicy.stt", "old players\n");
        dir.write("Daty.stt", "old dates\n");
        const DWORD code = run_child(dir.path(), step);
        ASSERT_TRUE(code == 9 || code == 0) << "the child ended with " << code;
        ran_to_end = code == 0;

        const StartUpNotice notice = start_up(dir.path());
        EXPECT_FALSE(notice.is_error) << cp1250_to_utf8(notice.text);
        const std::string players = dir.read("Zawodnicy.stt");
        const std::string dates = dir.read("Daty.stt");
        const bool old_pair = players == "old players\n" && dates == "old dates\n";
        const bool new_pair = players == "new players\n" && dates == "new dates\n";
        EXPECT_TRUE(old_pair || new_pair) << players << dates;
        EXPECT_FALSE(dir.exists(kJournalFile));
        EXPECT_FALSE(dir.exists("Zawodnicy.tmp"));
        EXPECT_FALSE(dir.exists("Daty.tmp"));
    }
    EXPECT_TRUE(ran_to_end) << "the save never ran to its end";
}

#endif

}  // namespace
}  // namespace selvano
