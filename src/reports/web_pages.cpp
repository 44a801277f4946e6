/*
 * Builds the tournament's HTML pages as WebPage values, each a file name and its whole text, and
 * writes them so that they are replaced together. The builders only assemble strings. index_page
 * has one row per accepted round and one more when a round is open. pairing_pages, round_pages,
 * tournament_pages and final_pages bundle the pages that change at each step. stage_web_pages
 * makes the tournament folder first and then stages every page into a FileCommit, collecting the
 * failures. write_web_pages wraps that in a save of its own, which commits only when nothing
 * failed.
 */
#include "reports/web_pages.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/cp1250.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/large_buffer.h"
#include "core/tournament_paths.h"
#include "reports/cross_table.h"
#include "reports/html_writer.h"
#include "reports/report_model.h"
#include "reports/tournament_folder.h"

namespace selvano {
namespace {

// For round 3 and "wyniki" this gives "runda-3-wyniki.html". The name later goes into an href
// unescaped, so it has to stay plain ASCII.
std::string round_page(int round, const char* what) {
    return "runda-" + std::to_string(round) + "-" + what + ".html";
}

// Only the visible text goes through pl and HTML escaping. The file name is inserted exactly as
// given.
std::string link(const std::string& file, const char* text) {
    return "<a href=\"" + file + "\">" + html_escape(pl(text)) + "</a>";
}

// Made in one string, with room for about 32 bytes a cell: the cross-table
// of a large event is megabytes.
std::string table_page(const ReportTable& table) {
    // The extra row is the headings. For example, 10 rows under 12 headings give 11 * 12 = 132
    // cells, so html_page_head is asked for room for 132 * 32 = 4224 bytes.
    const size_t cells = (table.rows.size() + 1) * table.headings.size();
    std::string page = html_page_head(table.title, false, cells * 32);
    append_html_table(page, table);
    page += kHtmlPageEnd;
    return page;
}

}  // namespace

std::string pairing_page_name(int round) {
    return round_page(round, "rozstawienie");
}

std::string results_page_name(int round) {
    return round_page(round, "wyniki");
}

std::string standings_page_name(int round) {
    return round_page(round, "klasyfikacja");
}

WebPage index_page(const tournament_& tournament, const WebIndex& index) {
    std::string body = "<p>" + html_escape(format_date(tournament.date)) + "</p>\n";
    const int played = tournament.rounds_played;
    // With 4 rounds played and a round open, last is 5. Rows 1 to 4 link all three pages of their
    // round, and row 5 links only its pairing, with the text "trwa" in the results cell. With
    // nothing played and no round open, last is 0 and the whole table is left out.
    const int last = played + (index.round_open ? 1 : 0);
    if (last > 0) {
        body +=
            "<div class=\"tabela\">\n<table>\n<thead>\n<tr><th class=\"liczba\">Runda</th>"
            "<th>Rozstawienie</th><th>Wyniki</th><th>Klasyfikacja</th></tr>\n</thead>\n"
            "<tbody>\n";
        for (int round = 1; round <= last; ++round) {
            body += "<tr><td class=\"liczba\">" + std::to_string(round) + "</td><td>" +
                    link(pairing_page_name(round), "Rozstawienie") + "</td>";
            if (round <= played) {
                body += "<td>" + link(results_page_name(round), "Wyniki") + "</td><td>" +
                        link(standings_page_name(round), "Klasyfikacja") + "</td>";
            } else {
                body += "<td>" + html_escape(pl("trwa")) + "</td><td></td>";
            }
            body += "</tr>\n";
        }
        body += "</tbody>\n</table>\n</div>\n";
    }
    std::string links;
    // The cross-table link appears once a round has been accepted. The final classification and
    // history links appear only when index.ended is set. When neither applies, links stays empty
    // and no list is written.
    if (played > 0)
        links += "<li>" + link(kCrossTablePage, "Tabela turnieju") + "</li>\n";
    if (index.ended) {
        links += "<li>" + link(kFinalPage, "Klasyfikacja końcowa") + "</li>\n";
        links += "<li>" + link(kHistoriesPage, "Historie zawodników") + "</li>\n";
    }
    if (!links.empty())
        body += "<ul>\n" + links + "</ul>\n";
    return {kIndexPage, html_page(tournament.name, body, true)};
}

WebPage stylesheet_page() {
    return {kStylesheetFile, stylesheet_text()};
}

// Pages put in the list by moving: a list made from braces copies every page,
// and a page of a large event is megabytes.
template <typename... Pages>
std::vector<WebPage> page_list(Pages&&... pages) {
    // The list is reserved to exactly the number of pages, so push_back never reallocates. Each
    // argument is forwarded, so temporaries are moved rather than copied.
    std::vector<WebPage> list;
    list.reserve(sizeof...(pages));
    (list.push_back(std::forward<Pages>(pages)), ...);
    return list;
}

std::vector<WebPage> pairing_pages(const tournament_& tournament, const std::vector<int>& pairs) {
    // The open round is the one after the last accepted. With 5 rounds played, its page is
    // runda-6-rozstawienie.html, and the index is rebuilt with round_open so that it links that
    // page.
    const int round = tournament.rounds_played + 1;
    return page_list(
        WebPage{pairing_page_name(round), table_page(pairings_table(tournament, round, pairs))},
        index_page(tournament, {.round_open = true, .ended = false}), stylesheet_page());
}

std::vector<WebPage> round_pages(const tournament_& tournament, const round_& round,
                                 const std::vector<participant_*>& ordered, ReportMode mode) {
    // Both pages are named from the stored round's own number, not from rounds_played.
    const int k = round.round_number;
    return page_list(
        WebPage{results_page_name(k),
                table_page(results_table(tournament, k, round.pairs, round.scores))},
        WebPage{standings_page_name(k), table_page(standings_table(tournament, k, ordered, mode))});
}

std::vector<WebPage> tournament_pages(const tournament_& tournament,
                                      const std::vector<participant_*>& ordered,
                                      const WebIndex& index) {
    return page_list(WebPage{kCrossTablePage, table_page(cross_table(tournament, ordered))},
                     index_page(tournament, index), stylesheet_page());
}

std::vector<WebPage> final_pages(const tournament_& tournament,
                                 const std::vector<participant_*>& ordered) {
    // The histories of a large event run to megabytes: the page is made in
    // one string, with room for about 32 bytes a cell, each section written
    // as soon as it is made.
    const size_t rows =
        ordered.size() * (static_cast<size_t>(std::max(tournament.rounds_played, 0)) + 2);
    // Each participant is counted as rounds_played + 2 rows, with a negative rounds_played taken
    // as 0. Each row is taken as 9 cells of 32 bytes. For example, 20 players after 9 rounds give
    // 20 * 11 = 220 rows, so 220 * 9 * 32 = 63360 bytes are reserved beyond the page head.
    std::string histories =
        html_page_head(tournament.name + pl(" - historie zawodników"), false, 0);
    // The head is made with no extra room (0 above), so the whole estimate is added here on top of
    // the head's own size.
    reserve_large(histories, histories.size() + rows * 9 * 32);
    // Each section is appended to the one string as soon as it is produced, so the sections are
    // never held all at once. The heading and the performance text are escaped. A section with an
    // empty performance gets no paragraph.
    for_each_history_section(tournament, ordered, [&histories](const HistorySection& section) {
        histories += "<h2>";
        append_html_escaped(histories, section.heading);
        histories += "</h2>\n";
        append_html_table(histories, section.games);
        if (!section.performance.empty()) {
            histories += "<p>";
            append_html_escaped(histories, section.performance);
            histories += "</p>\n";
        }
    });
    histories += kHtmlPageEnd;
    // The histories string is moved into the list, not copied.
    return page_list(WebPage{kFinalPage, table_page(final_table(tournament, ordered))},
                     WebPage{kHistoriesPage, std::move(histories)});
}

std::filesystem::path web_page_path(const std::filesystem::path& data_dir, const std::string& name,
                                    const std::string& file) {
    return tournament_folder(data_dir, name) / kWebFolder / file;
}

void stage_web_pages(FileCommit& files, const std::string& name, const std::vector<WebPage>& pages,
                     WriteFailures& failures) {
    // An empty list does nothing at all, not even making the folder.
    if (pages.empty())
        return;
    try {
        // The folder is made before any page is staged. If it fails, one message stands for every
        // page and none of them is staged.
        make_tournament_folder(files.data_dir(), name);
    } catch (const FileWriteError& error) {
        // One message for all the pages: the folder is what failed.
        failures.add(pl("Nie można zapisać stron turnieju w folderze ") + name + "/" + kWebFolder +
                     ". " + error.what());
        return;
    }
    // Each page is attempted on its own, so one failing page does not stop the rest, and every
    // failing page leaves its own message.
    for (const WebPage& page : pages) {
        failures.attempt(
            [&] { files.stage(web_page_path(files.data_dir(), name, page.file), page.html); });
    }
}

WriteFailures write_web_pages(const std::filesystem::path& data_dir, const std::string& name,
                              const std::vector<WebPage>& pages) {
    WriteFailures failures;
    // The FileCommit sits in an optional because constructing it can throw. That failure is
    // recorded and the function returns with nothing staged.
    std::optional<FileCommit> files;
    failures.attempt([&] { files.emplace(data_dir); });
    if (!files)
        return failures;
    stage_web_pages(*files, name, pages, failures);
    // The commit is attempted only when every page staged cleanly. After any failure nothing is
    // committed, which keeps the pages all-or-none.
    if (failures.empty())
        failures.attempt([&] { files->commit(); });
    return failures;
}

}  // namespace selvano
