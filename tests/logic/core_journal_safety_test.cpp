// A journal left in the data folder is trusted only as far as it names the
// program's own files: plain files directly in the data folder or in a
// tournament folder of it, reached without a symbolic link, each replaced by
// its own work file. A journal that names anything else is dropped with a
// message, and nothing it names is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "core/commit_journal.h"
#include "core/cp1250.h"
#include "core/file_commit.h"
#include "symbolic_link.h"
#include "temp_dir.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Every name under `folder`, links not followed: a file by its content, a
// link by where it points, a folder by itself.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (test::is_symbolic_link(entry.path())) {
            // Windows' std::filesystem cannot read where a link leads.
            std::error_code unreadable;
            found[name] = "link to " + fs::read_symlink(entry.path(), unreadable).string();
        } else if (entry.is_directory()) {
            found[name] = "folder";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            found[name] = text.str();
        }
    }
    return found;
}

// A journal whose entry lines are given as they stand, with its checksum right.
std::string journal_of(const std::vector<std::string>& lines, bool whole = true) {
    std::string body = "Selvano zapis 2\n" + std::to_string(lines.size()) + "\n";
    for (const std::string& line : lines)
        body += line;
    if (!whole)
        return body;
    return body + "Koniec " + content_checksum(body) + "\n";
}

std::string name(const std::string& bytes) {
    return std::to_string(bytes.size()) + ":" + bytes;
}

// "Z <size> <checksum> <work> <target>" for a work file holding `content`.
std::string replace_line(const std::string& work, const std::string& target,
                         const std::string& content) {
    return "Z " + std::to_string(content.size()) + " " + content_checksum(content) + " " +
           name(work) + " " + name(target) + "\n";
}

// A data folder with the register files and a tournament folder, and a
// folder outside it that a link inside leads to (where links can be made).
struct Folders {
    TempDir root;
    fs::path data = root / "data";
    fs::path outside = root / "outside";
    bool linked = false;

    Folders() {
        fs::create_directories(data / "Liga");
        fs::create_directory(outside);
        root.write("data/Zawodnicy.stt", "players\n");
        root.write("data/Daty.stt", "dates\n");
        root.write("data/Liga/Liga.stt", "state\n");
        root.write("outside/victim.stt", "not the program's\n");
        root.write("outside/evil.tmp", "evil\n");
        root.write("outside/victim.tmp", "not the program's either\n");
        linked = test::make_symbolic_link(outside, data / "lnk");
    }
};

struct TamperCase {
    const char* what;
    std::function<void(Folders&)> prepare;  // puts any further file in place
    std::vector<std::string> lines;
    bool through_link = false;  // needs the folder's link, or makes one
};

std::vector<TamperCase> tamper_cases() {
    const auto nothing = [](Folders&) {};
    return {
        {"a target through a link to a folder outside",
         nothing,
         {replace_line("lnk/evil.tmp", "lnk/evil.stt", "evil\n")},
         true},
        {"a removal through the link", nothing, {"U " + name("lnk/victim.stt") + "\n"}, true},
        {"an outside file as the work file of Daty.stt",
         nothing,
         {replace_line("lnk/evil.tmp", "Daty.stt", "evil\n")},
         true},
        {"a work file that is a link",
         [](Folders& f) {
             ASSERT_TRUE(test::make_symbolic_link(f.outside / "evil.tmp", f.data / "Daty.tmp"));
         },
         {replace_line("Daty.tmp", "Daty.stt", "evil\n")},
         true},
        {"a NUL byte in the work file's name",
         nothing,
         {replace_line(std::string("Zawodnicy.stt\0.tmp", 18), "Daty.stt", "players\n")}},
        {"a control byte in a target's name",
         [](Folders& f) { f.root.write("data/Da\x01ty.tmp", "dates\n"); },
         {replace_line("Da\x01ty.tmp", "Da\x01ty.stt", "dates\n")}},
        {"a work file of another target",
         [](Folders& f) { f.root.write("data/Zawodnicy.tmp", "new players\n"); },
         {replace_line("Zawodnicy.tmp", "Daty.stt", "new players\n")}},
        {"a file deeper than a tournament folder",
         [](Folders& f) {
             fs::create_directory(f.data / "Liga" / "sub");
             f.root.write("data/Liga/sub/x.tmp", "deep\n");
         },
         {replace_line("Liga/sub/x.tmp", "Liga/sub/x.stt", "deep\n")}},
    };
}

TEST(JournalSafety, AJournalNamingAnythingButTheProgramsFilesIsDroppedUntouched) {
    bool links_missing = false;
    for (const TamperCase& c : tamper_cases()) {
        SCOPED_TRACE(c.what);
        Folders f;
        if (c.through_link && !f.linked) {
            links_missing = true;
            continue;
        }
        c.prepare(f);
        const auto data_before = snapshot(f.data);
        const auto outside_before = snapshot(f.outside);
        f.root.write("data/Zapis.jrn", journal_of(c.lines));

        // The start removes the plain work files no journal names, as always
        // (in the data folder and its tournament folders).
        auto data_kept = data_before;
        std::erase_if(data_kept, [&](const auto& file) {
            const fs::path relative = file.first;
            return relative.extension() == ".tmp" &&
                   std::distance(relative.begin(), relative.end()) <= 2 &&
                   !test::is_symbolic_link(f.data / relative) &&
                   fs::is_regular_file(f.data / relative);
        });

        const StartUpNotice notice = start_up(f.data);
        EXPECT_EQ(snapshot(f.outside), outside_before);
        EXPECT_EQ(snapshot(f.data), data_kept);
        EXPECT_FALSE(fs::exists(fs::symlink_status(f.data / "Zapis.jrn")));
        EXPECT_NE(notice.text.find("Zapis.jrn"), std::string::npos) << notice.text;
        EXPECT_EQ(notice.text.find(pl("Dokończono zapis")), std::string::npos) << notice.text;
    }
    if (links_missing)
        GTEST_SKIP() << "the cases through a link: " << test::kNoSymbolicLinks;
}

// A target that is a link is replaced as a link: the file it points to is
// never written or removed.
TEST(JournalSafety, ATargetThatIsALinkIsReplacedNotFollowed) {
    Folders f;
    if (!f.linked)
        GTEST_SKIP() << test::kNoSymbolicLinks;
    const auto outside_before = snapshot(f.outside);
    ASSERT_TRUE(test::make_symbolic_link(f.outside / "victim.stt", f.data / "Ranking.txt"));
    ASSERT_TRUE(test::make_symbolic_link(f.outside / "victim.tmp", f.data / "Stary.txt"));
    f.root.write("data/Ranking.tmp", "ranking\n");
    f.root.write("data/Zapis.jrn",
                 journal_of({replace_line("Ranking.tmp", "Ranking.txt", "ranking\n"),
                             "U " + name("Stary.txt") + "\n"}));
    EXPECT_FALSE(start_up(f.data).is_error);
    EXPECT_EQ(snapshot(f.outside), outside_before);
    EXPECT_FALSE(test::is_symbolic_link(f.data / "Ranking.txt"));
    EXPECT_EQ(f.root.read("data/Ranking.txt"), "ranking\n");
    EXPECT_FALSE(test::is_symbolic_link(f.data / "Stary.txt") || fs::exists(f.data / "Stary.txt"));
}

// A save never writes through a link in a work file's place: it stops there.
TEST(JournalSafety, AWorkFileThatIsALinkIsNeverWrittenThrough) {
    Folders f;
    if (!f.linked)
        GTEST_SKIP() << test::kNoSymbolicLinks;
    const auto outside_before = snapshot(f.outside);
    ASSERT_TRUE(test::make_symbolic_link(f.outside / "victim.stt", f.data / "Daty.tmp"));
    ASSERT_TRUE(test::make_symbolic_link(f.outside / "victim.tmp", f.data / "Liga" / "Liga.tmp"));
    {
        FileCommit files(f.data);
        EXPECT_THROW(files.stage(f.data / "Daty.stt", "new dates\n"), FileWriteError);
        EXPECT_THROW(files.stage_made(f.data / "Liga" / "Liga.stt",
                                      [](const FileCommit::PutPiece& put) { put("state\n"); }),
                     FileWriteError);
    }
    EXPECT_EQ(snapshot(f.outside), outside_before);
    EXPECT_EQ(f.root.read("data/Daty.stt"), "dates\n");
}

// A journal cut short was written before any target was touched; it is
// dropped with its work files, but never with a file reached through a link.
TEST(JournalSafety, AJournalCutShortRemovesNoFileThroughALink) {
    Folders f;
    if (!f.linked)
        GTEST_SKIP() << test::kNoSymbolicLinks;
    const auto outside_before = snapshot(f.outside);
    f.root.write(
        "data/Zapis.jrn",
        journal_of({replace_line("lnk/victim.tmp", "lnk/victim.stt", "not the program's either\n")},
                   false));
    complete_interrupted_commit(f.data);
    EXPECT_EQ(snapshot(f.outside), outside_before);
    EXPECT_FALSE(fs::exists(f.data / "Zapis.jrn"));
}

TEST(JournalSafety, NamesOutsideTheProgramsFilesAreRefusedWhenRead) {
    struct Case {
        const char* what;
        std::string work;
        std::string target;
    };
    const Case cases[] = {
        {"NUL in the work file", std::string("Daty.stt\0.tmp", 13), "Zawodnicy.stt"},
        {"NUL in the target", "Daty.tmp", std::string("Daty.stt\0x", 10)},
        {"line break in the target", "Da\nty.tmp", "Da\nty.stt"},
        {"DEL in the target", "Da\x7Fty.tmp", "Da\x7Fty.stt"},
        {"three levels", "Liga/a/x.tmp", "Liga/a/x.stt"},
        {"work file of another name", "Zawodnicy.tmp", "Daty.stt"},
        {"work file in another folder", "Liga/Daty.tmp", "Daty.stt"},
        {"work file the target itself", "Daty.tmp", "Daty.tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedJournal parsed =
            parse_journal(journal_of({replace_line(c.work, c.target, "")}));
        EXPECT_FALSE(parsed.complete);
        EXPECT_TRUE(parsed.entries.empty());
    }
    // Both names a save gives a work file are accepted.
    for (const auto& [work, target] : std::vector<std::pair<std::string, std::string>>{
             {"Daty.tmp", "Daty.stt"},
             {"Liga/Liga.rnd.tmp", "Liga/Liga.rnd"},
             {"Liga/Liga1.txt.tmp", "Liga/Liga1.txt"}}) {
        EXPECT_TRUE(parse_journal(journal_of({replace_line(work, target, "")})).complete) << work;
    }
}

}  // namespace
}  // namespace selvano
