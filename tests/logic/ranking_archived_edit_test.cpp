// Correcting an archived tournament: taken out of the archive list as the
// current tournament, confirmed with its state file and final reports
// compared with the files written by hand in tests/data/ending, and put back
// at its place; the refusals and a save that cannot be made change nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "ending_fixture.h"
#include "ranking/archived_edit.h"
#include "ranking/ranking_list.h"
#include "round/standings.h"

namespace selvano {
namespace {

using test::ending_data;
using test::EndingFixture;

std::unique_ptr<tournament_> other_tournament(const char* name, int day) {
    auto tournament = std::make_unique<tournament_>();
    tournament->name = name;
    tournament->date = date_from_ymd(2026, 12, day);
    return tournament;
}

// "Puchar_Zimy" in the middle of an archive list of three.
class ArchivedEdit : public EndingFixture {
  public:
    ArchivedEdit() {
        state.archive_list.push_back(other_tournament("Jesien", 1));
        state.archive_list.push_back(std::move(state.current_tournament));
        state.archive_list.push_back(other_tournament("Wiosna", 20));
    }

    std::vector<std::string> archive_names() const {
        std::vector<std::string> names;
        for (const auto& tournament : state.archive_list)
            names.push_back(tournament->name);
        return names;
    }
    std::vector<std::string> active_surnames(const tournament_& tournament) const {
        std::vector<std::string> names;
        for (const auto& p : tournament.participants)
            names.push_back(p->player->surname);
        return names;
    }
    bool nothing_written() const {
        return !std::filesystem::exists(folder() / "Puchar_Zimy.stt") &&
               !std::filesystem::exists(folder() / "Puchar_Zimy.txt") &&
               !std::filesystem::exists(folder() / "Puchar_ZimyHH.txt");
    }
    // The register files and the archive file are never touched by a correction.
    void expect_register_and_archive_files_untouched() const {
        EXPECT_EQ(dir.read(kPlayersFile), ending_data("Zawodnicy.stt"));
        EXPECT_EQ(dir.read(kDatesFile), ending_data("Daty.stt"));
        EXPECT_EQ(dir.read(kArchiveFile), ending_data("baza.stt"));
        EXPECT_FALSE(dir.exists(kRankingListFile));
    }
};

TEST_F(ArchivedEdit, OpensTheTournamentAsCurrentInStandingsOrder) {
    const std::vector<std::string> lines = open_archived_for_edit(state, 1);
    ASSERT_NE(state.current_tournament, nullptr);
    EXPECT_EQ(state.current_tournament->name, "Puchar_Zimy");
    EXPECT_TRUE(state.editing_archived);
    EXPECT_FALSE(state.round_open);
    EXPECT_EQ(archive_names(), (std::vector<std::string>{"Jesien", "Wiosna"}));
    // Mak's equalisation counts in the standings; the withdrawn Zając is listed.
    const std::vector<std::string> expected = {
        pl(" 1.Adam Nowak                  880  2.0"),
        pl(" 2.Dorota Wilk                 860  2.0"),
        pl(" 3.Cezary Mak                  670  2.0"),
        pl(" 4.Beata Lis                   660  1.5"),
        pl(" 5.Ewa Zając                   480  0.5"),
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(state.current_tournament->withdrawn.size(), 1u);
}

TEST_F(ArchivedEdit, ConfirmWritesTheFilesAndPutsTheTournamentBackInPlace) {
    open_archived_for_edit(state, 1);
    const WriteFailures failures = confirm_archived_edit(state, dir.path(), clock);
    EXPECT_TRUE(failures.empty()) << failures.text();

    // The state file keeps the equalisation, the reports leave it out.
    EXPECT_SAME_TEXT(ending_data("expected_state.stt"), in_folder("Puchar_Zimy.stt"));
    EXPECT_SAME_TEXT(ending_data("expected_classification.txt"), in_folder("Puchar_Zimy.txt"));
    EXPECT_SAME_TEXT(ending_data("expected_histories.txt"), in_folder("Puchar_ZimyHH.txt"));
    expect_register_and_archive_files_untouched();
    EXPECT_FALSE(std::filesystem::exists(dir / kJournalFile));
    // The web pages of the end follow the edit, in the same save.
    for (const char* page : {"klasyfikacja-koncowa.html", "historie.html", "tabela.html"}) {
        const std::string html = in_folder(std::string("www/") + page);
        EXPECT_NE(html.find("Nowak"), std::string::npos) << page;
    }
    EXPECT_NE(in_folder("www/index.html").find("klasyfikacja-koncowa.html"), std::string::npos);

    EXPECT_EQ(state.current_tournament, nullptr);
    EXPECT_FALSE(state.editing_archived);
    EXPECT_EQ(state.edited_archive_position, -1);
    EXPECT_EQ(archive_names(), (std::vector<std::string>{"Jesien", "Puchar_Zimy", "Wiosna"}));
    EXPECT_FALSE(state.register_list.players.empty());

    // In memory the equalisation is back in the points, the withdrawn apart,
    // and the active list in standings order with it (Mak before Lis).
    const tournament_& back = *state.archive_list[1];
    EXPECT_EQ(active_surnames(back), (std::vector<std::string>{"Nowak", "Wilk", "Mak", "Lis"}));
    EXPECT_EQ(back.withdrawn.size(), 1u);
    const participant_& mak = *back.participants[2];
    EXPECT_EQ(mak.eq_big, 2);
    EXPECT_EQ(mak.eq_small, 50);
    EXPECT_EQ(mak.big_points, 4);
    EXPECT_EQ(mak.small_points, 670);

    // A second confirmation of the unchanged tournament writes the same bytes.
    open_archived_for_edit(state, 1);
    EXPECT_TRUE(confirm_archived_edit(state, dir.path(), clock).empty());
    EXPECT_SAME_TEXT(ending_data("expected_state.stt"), in_folder("Puchar_Zimy.stt"));
    EXPECT_SAME_TEXT(ending_data("expected_classification.txt"), in_folder("Puchar_Zimy.txt"));
}

TEST_F(ArchivedEdit, TheFirstAndTheLastGoBackToTheirPlaces) {
    for (const int position : {0, 2}) {
        SCOPED_TRACE(position);
        const std::vector<std::string> before = archive_names();
        open_archived_for_edit(state, position);
        EXPECT_EQ(state.archive_list.size(), 2u);
        EXPECT_NO_THROW(confirm_archived_edit(state, dir.path(), clock));
        EXPECT_EQ(archive_names(), before);
    }
}

TEST_F(ArchivedEdit, OpeningIsRefusedOutsideTheListOrOverAnotherTournament) {
    for (const int position : {-1, 3}) {
        SCOPED_TRACE(position);
        EXPECT_THROW(open_archived_for_edit(state, position), Error);
        EXPECT_EQ(state.current_tournament, nullptr);
        EXPECT_FALSE(state.editing_archived);
        EXPECT_EQ(archive_names(), (std::vector<std::string>{"Jesien", "Puchar_Zimy", "Wiosna"}));
    }
    open_archived_for_edit(state, 1);
    EXPECT_THROW(open_archived_for_edit(state, 0), Error);
    EXPECT_EQ(state.current_tournament->name, "Puchar_Zimy");
    EXPECT_EQ(archive_names(), (std::vector<std::string>{"Jesien", "Wiosna"}));
}

// A refused or failed confirmation keeps the tournament on the action panel,
// its points whole, and writes nothing; once the cause is gone it goes through.
TEST_F(ArchivedEdit, ARefusedOrFailedConfirmationChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(ArchivedEdit&)> arrange;
        std::function<void(ArchivedEdit&)> clear;
    };
    const Case cases[] = {
        {"round open", [](ArchivedEdit& f) { f.state.round_open = true; },
         [](ArchivedEdit& f) { f.state.round_open = false; }},
        // The work file of the player histories cannot be created.
        {"report cannot be staged",
         [](ArchivedEdit& f) {
             std::filesystem::create_directory(f.folder() / "Puchar_ZimyHH.tmp");
         },
         [](ArchivedEdit& f) { std::filesystem::remove(f.folder() / "Puchar_ZimyHH.tmp"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_archived_for_edit(state, 1);
        c.arrange(*this);
        EXPECT_THROW(confirm_archived_edit(state, dir.path(), clock), Error);
        ASSERT_NE(state.current_tournament, nullptr);
        EXPECT_TRUE(state.editing_archived);
        EXPECT_EQ(archive_names(), (std::vector<std::string>{"Jesien", "Wiosna"}));
        const participant_& mak = *state.current_tournament->participants[2];
        EXPECT_EQ(mak.eq_big, 2);
        EXPECT_EQ(mak.big_points, 4);
        EXPECT_EQ(mak.small_points, 670);
        EXPECT_EQ(state.current_tournament->withdrawn.size(), 1u);
        EXPECT_TRUE(nothing_written());
        for (const auto& entry : std::filesystem::directory_iterator(folder()))
            EXPECT_FALSE(entry.is_regular_file()) << entry.path();  // no work file left behind
        expect_register_and_archive_files_untouched();

        c.clear(*this);
        EXPECT_NO_THROW(confirm_archived_edit(state, dir.path(), clock));
        EXPECT_SAME_TEXT(ending_data("expected_state.stt"), in_folder("Puchar_Zimy.stt"));
        EXPECT_EQ(archive_names(), (std::vector<std::string>{"Jesien", "Puchar_Zimy", "Wiosna"}));
        for (const char* name : {"Puchar_Zimy.stt", "Puchar_Zimy.txt", "Puchar_ZimyHH.txt"})
            std::filesystem::remove(folder() / name);
    }
}

}  // namespace
}  // namespace selvano
