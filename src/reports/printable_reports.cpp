/*
 * Lists the printable reports of a tournament and the ranking list, reads a chosen report back as
 * lines and tells the page layout where its heading and blocks are. tournament_printouts adds the
 * final reports, then the open round's, then each played round newest first, and the ranking list
 * last. Listing leaves out a file only when the system reports it missing. printout_lines makes
 * the alphabetical pairings from the current state, since that report has no text file, and reads
 * any other from its file. printout_shape picks the heading size by kind and finds where blocks
 * start from each kind's marker lines.
 */
#include "reports/printable_reports.h"

#include <system_error>

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/file_read.h"
#include "core/text_format.h"
#include "core/tournament_paths.h"
#include "ranking/ranking_list.h"
#include "reports/alphabetical_pairings.h"
#include "reports/tournament_folder.h"

namespace selvano {
namespace {

namespace fs = std::filesystem;

// Listed unless the system says plainly that there is no such file: a file
// that cannot be looked at is refused by name when it is printed.
bool may_exist(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    // Any other failure, a refused permission for one, keeps the file listed.
    if (error)
        return error != std::errc::no_such_file_or_directory;
    // A status read without error can still report the file absent.
    return status.type() != fs::file_type::not_found;
}

class Listing {
  public:
    // Listing keeps references, so it must not outlive the folder and the name it is given.
    Listing(const fs::path& data_dir, const std::string& name) : data_dir_(data_dir), name_(name) {}

    void add_file(PrintableKind kind, int round, const std::string& title,
                  const std::string& file_name) {
        const fs::path file = tournament_file(data_dir_, name_, file_name);
        if (!may_exist(file))
            return;
        // The shown name is the folder-relative path used in messages; the PDF lies beside the
        // text with the same stem.
        const std::string shown = name_ + "/" + file_name;
        fs::path pdf = file;
        pdf.replace_extension(".pdf");
        reports_.push_back({kind, round, title + " (" + file_name + ")", file, shown, pdf});
    }
    void add_made(PrintableKind kind, int round, const std::string& title,
                  const std::string& pdf_name) {
        // A report made on demand has no text file: its file path is empty, its shown name is its
        // title and only its PDF path is set, so there is nothing to check first.
        reports_.push_back(
            {kind, round, title, {}, title, tournament_file(data_dir_, name_, pdf_name)});
    }
    std::vector<PrintableReport> take() { return std::move(reports_); }

  private:
    const fs::path& data_dir_;
    const std::string& name_;
    std::vector<PrintableReport> reports_;
};

bool starts_with(const std::string& line, const std::string& prefix) {
    // compare takes only what the line has, so a line shorter than the prefix never matches.
    return line.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::vector<PrintableReport> tournament_printouts(const fs::path& data_dir,
                                                  const tournament_& tournament, bool round_open) {
    const std::string& name = tournament.name;
    Listing listing(data_dir, name);
    listing.add_file(PrintableKind::final_classification, 0, pl("Klasyfikacja końcowa"),
                     name + ".txt");
    listing.add_file(PrintableKind::player_histories, 0, pl("Historie zawodników"),
                     name + "HH.txt");
    if (round_open) {
        const int open = tournament.rounds_played + 1;
        listing.add_made(PrintableKind::alphabetical_pairings, open,
                         strprintf("Kojarzenia alfabetycznie - runda %d", open),
                         name + std::to_string(open) + "A.pdf");
        listing.add_file(PrintableKind::pairing, open, strprintf("Rozstawienie rundy %d", open),
                         round_report_name(name, open, "R"));
        listing.add_file(PrintableKind::score_sheets, open,
                         pl("Karty wyników rundy ") + std::to_string(open),
                         round_report_name(name, open, "K"));
    }
    // Newest round first; no entries when no round has been played.
    for (int k = tournament.rounds_played; k >= 1; --k) {
        listing.add_file(PrintableKind::standings, k, strprintf("Klasyfikacja po %d rundzie", k),
                         round_report_name(name, k, ""));
        listing.add_file(PrintableKind::results, k, strprintf("Wyniki %d rundy", k),
                         round_report_name(name, k, "W"));
    }
    std::vector<PrintableReport> reports = listing.take();
    for (PrintableReport& ranking : ranking_printouts(data_dir))
        reports.push_back(std::move(ranking));
    return reports;
}

std::vector<PrintableReport> ranking_printouts(const fs::path& data_dir) {
    const fs::path file = data_dir / kRankingListFile;
    if (!may_exist(file))
        return {};
    // The ranking list lies in the data folder itself, not in the tournament folder.
    return {{PrintableKind::ranking_list, 0, pl("Lista rankingowa (Ranking.txt)"), file,
             kRankingListFile, data_dir / "Ranking.pdf"}};
}

std::vector<std::string> split_report_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        // The last line counts even without a final newline, and a final newline adds no empty
        // line: "a\r\nb" gives "a" and "b", while "a\n\n" gives "a" and "".
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        if (end > from && text[end - 1] == '\r')
            --end;
        lines.push_back(text.substr(from, end - from));
        from = next;
    }
    return lines;
}

std::vector<std::string> printout_lines(const PrintableReport& report, const AppState& state) {
    if (report.kind == PrintableKind::alphabetical_pairings) {
        // Without an open round there are no pairings to lay out.
        if (!state.round_open || state.current_tournament == nullptr)
            throw Error(pl("Żadna runda nie jest rozpoczęta"));
        return split_report_lines(alphabetical_pairings_text(
            *state.current_tournament, state.current_tournament->rounds_played + 1,
            state.pair_array));
    }
    // A file that is missing or cannot be read is refused by its shown name.
    const std::optional<std::string> text = read_file(report.file, report.shown_name);
    if (!text)
        throw FileReadError(pl("Nie ma pliku ") + report.shown_name);
    return split_report_lines(*text);
}

ReportShape printout_shape(PrintableKind kind, const std::vector<std::string>& lines) {
    ReportShape shape;
    switch (kind) {
        case PrintableKind::standings:
        case PrintableKind::final_classification:
        case PrintableKind::ranking_list:
        case PrintableKind::alphabetical_pairings:
            shape.heading_lines = 4;  // title, empty line, column headings, rule
            break;
        case PrintableKind::results:
        case PrintableKind::pairing:
        case PrintableKind::player_histories:
            shape.heading_lines = 2;  // title, empty line
            break;
        // Score sheets have no repeated heading; each table's sheet is kept together as its own
        // block.
        case PrintableKind::score_sheets:
            break;
    }
    const std::string sheet = "RUNDA: ";
    const std::string history = pl("RUNDA STÓŁ");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool starts_block =
            (kind == PrintableKind::score_sheets && starts_with(lines[i], sheet)) ||
            (kind == PrintableKind::player_histories && i + 2 < lines.size() &&
             starts_with(lines[i + 2], history)) ||
            (kind == PrintableKind::ranking_list &&
             (lines[i] == "POCZEKALNIA" || lines[i] == "WYPADLI Z RANKINGU"));
        if (starts_block)
            shape.block_starts.push_back(i);
    }
    return shape;
}

}  // namespace selvano
