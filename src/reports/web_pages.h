// The tournament's web pages in the folder "www" of the tournament folder:
// index.html, per round the pairing, the results and the standings, the
// cross-table, at the end the final classification and the player histories,
// and the one stylesheet. Plain HTML5 in UTF-8 with no scripts and no
// external files: the folder can be copied to any web server as it is.
// The pages are written with the round's text reports and through the same
// save; a page that cannot be written is reported like a text report.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/file_commit.h"
#include "core/records.h"
#include "reports/round_reports.h"
#include "reports/write_failures.h"

namespace selvano {

// The folder of the tournament folder that holds the pages (a save of
// several files may name it, core/commit_journal.h).
inline constexpr const char* kWebFolder = "www";

// One page: its file name inside "www" (plain ASCII) and its whole text.
struct WebPage {
    std::string file;
    std::string html;
};

std::string pairing_page_name(int round);    // "runda-3-rozstawienie.html"
std::string results_page_name(int round);    // "runda-3-wyniki.html"
std::string standings_page_name(int round);  // "runda-3-klasyfikacja.html"
inline constexpr const char* kIndexPage = "index.html";
inline constexpr const char* kCrossTablePage = "tabela.html";
inline constexpr const char* kFinalPage = "klasyfikacja-koncowa.html";
inline constexpr const char* kHistoriesPage = "historie.html";

// What index.html links to: every accepted round's three pages, the pairing of
// the open round, the cross-table once a round is accepted, the final pages
// once the tournament has ended.
struct WebIndex {
    bool round_open = false;
    bool ended = false;
};
WebPage index_page(const tournament_& tournament, const WebIndex& index);
WebPage stylesheet_page();

// The pairing of the open round (rounds_played + 1), the index and the stylesheet.
std::vector<WebPage> pairing_pages(const tournament_& tournament, const std::vector<int>& pairs);

// The results and standings of an accepted round (`ordered`: the standings
// order with the withdrawn merged in).
std::vector<WebPage> round_pages(const tournament_& tournament, const round_& round,
                                 const std::vector<participant_*>& ordered, ReportMode mode);

// The cross-table, the index and the stylesheet, between rounds.
std::vector<WebPage> tournament_pages(const tournament_& tournament,
                                      const std::vector<participant_*>& ordered,
                                      const WebIndex& index);

// The final classification and the player histories.
std::vector<WebPage> final_pages(const tournament_& tournament,
                                 const std::vector<participant_*>& ordered);

// Where a page lies: the tournament folder / "www" / file.
std::filesystem::path web_page_path(const std::filesystem::path& data_dir, const std::string& name,
                                    const std::string& file);

// Stages each page into a save of several files, the tournament folder made
// first; a page that cannot be staged is named in `failures`, and a folder
// that cannot be made is one message for all of them.
void stage_web_pages(FileCommit& files, const std::string& name, const std::vector<WebPage>& pages,
                     WriteFailures& failures);

// Writes the pages together through a save of their own: all of them, or
// (with the reason in the result) none.
WriteFailures write_web_pages(const std::filesystem::path& data_dir, const std::string& name,
                              const std::vector<WebPage>& pages);

}  // namespace selvano
