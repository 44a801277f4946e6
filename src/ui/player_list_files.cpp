/*
 * File actions for the player register and the ranking list. Each one asks the file chooser for a
 * path and does its work inside guarded, using the program's messages. Import reads a CSV file,
 * lets the user review it in a preview dialog and adds the accepted players to the database. The
 * two exports write the register or the ranking list to the chosen file and report the written
 * path. A cancelled chooser ends any of them without a message.
 */
#include "ui/player_list_files.h"

#include <QPushButton>

#include "core/file_read.h"
#include "ranking/ranking_list_csv.h"
#include "reports/register_csv.h"
#include "ui/file_chooser.h"
#include "ui/guard.h"
#include "ui/import_preview.h"
#include "ui/main_menu.h"
#include "ui/text.h"
#include "ui/tournament_form.h"

namespace selvano::ui {
namespace {

// Goes through UTF-16 so that non-ASCII characters in the chosen name reach the filesystem path
// unchanged.
std::filesystem::path pathOf(const QString& chosen) {
    return std::filesystem::path(chosen.toStdU16String());
}

// The proposed file sits in the data directory, for example data_dir joined with Zawodnicy.csv.
QString suggested(TTournamentForm& form, const char* name) {
    const std::filesystem::path path = form.services().data_dir / name;
    return QString::fromStdU16String(path.u16string());
}

void tellWritten(TTournamentForm& form, const std::filesystem::path& path) {
    form.services().messages.information(
        QStringLiteral("Zapisano plik „%1”.").arg(QString::fromStdU16String(path.u16string())));
}

}  // namespace

bool importPlayers(QWidget* parent, TTournamentForm& form, PlayerDatabase& database) {
    bool added = false;
    guarded(form.services().messages, [&] {
        const auto chosen = form.fileChooser().fileToOpen(
            parent, QStringLiteral("Importuj zawodników z pliku"), spreadsheetFilter());
        if (!chosen)
            return;
        const std::filesystem::path path = pathOf(*chosen);
        CsvTable table = read_csv(read_csv_file(path), file_display_name(path));
        ImportPreview preview(std::move(table),
                              QString::fromStdU16String(path.filename().u16string()),
                              form.state().register_list, parent);
        // A rejected preview, or one with no players, leaves the database untouched and the result
        // false.
        if (preview.exec() != QDialog::Accepted || preview.players().empty())
            return;
        database.add_imported(preview.players());
        added = true;
    });
    return added;
}

void exportPlayers(QWidget* parent, TTournamentForm& form) {
    guarded(form.services().messages, [&] {
        const auto chosen =
            form.fileChooser().fileToSave(parent, QStringLiteral("Eksportuj zawodników do pliku"),
                                          suggested(form, "Zawodnicy.csv"), spreadsheetFilter());
        if (!chosen)
            return;
        const std::filesystem::path path = pathOf(*chosen);
        export_register(path, form.state().register_list, form.state().settings);
        tellWritten(form, path);
    });
}

void installRankingExport(TTournamentForm& form) {
    QPushButton* button = form.mainMenu()->rankingExportButton();
    QObject::connect(button, &QPushButton::clicked, &form, [&form] {
        guarded(form.services().messages, [&] {
            const auto chosen = form.fileChooser().fileToSave(
                &form, QStringLiteral("Eksportuj listę rankingową do pliku"),
                suggested(form, "Ranking.csv"), spreadsheetFilter());
            if (!chosen)
                return;
            const std::filesystem::path path = pathOf(*chosen);
            export_ranking_list(path, form.services().data_dir, form.services().clock);
            tellWritten(form, path);
        });
    });
    // The main menu creates this button disabled; it becomes usable only once this is called.
    button->setEnabled(true);
}

}  // namespace selvano::ui
