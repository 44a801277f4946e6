/*
 * Shows, in a modal dialog, which rows of a parsed spreadsheet would become players and which are
 * refused, for the columns the director picks. The constructor guesses the header, fills the four
 * column pickers with the guessed columns and makes a first preview. After that the header box
 * refills the pickers and previews again, while the other controls only preview again. Each
 * preview rebuilds preview_ from the table, the chosen columns and the register, and both lists
 * and both counts show it. A combo index is a column number, except in the two pickers whose first
 * entry means no column, where it is shifted by one.
 */
#include "ui/import_preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/list_lines.h"
#include "ui/text.h"
#include "ui/widgets.h"

namespace selvano::ui {
namespace {

QComboBox* picker(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

// The optional pickers start with the choice of no column.
constexpr int kOptionalOffset = 1;

// "Abacki, Aaron": the comma shows which word became the surname.
QString rowLine(const ImportedPlayer& player) {
    const QString name = toQt(player.surname) + QStringLiteral(", ") + toQt(player.first_name);
    // Fixed widths line the fields up in a fixed-pitch list: the row right-aligned in 5, the name
    // left-aligned in 40, the town left-aligned in 29 and the rank in 7 with two decimals, so a
    // rank of 100 shows as " 100.00". A longer name or town is not cut and pushes the later fields
    // right.
    return QStringLiteral("%1  %2 %3 %4")
        .arg(player.row, 5)
        .arg(name, -40)
        .arg(toQt(player.town), -29)
        .arg(static_cast<double>(player.rank), 7, 'f', 2);
}

QString refusalLine(const ImportRefusal& refusal) {
    // The row is padded to 5 as in rowLine, so the row numbers of both lists line up.
    return QStringLiteral("%1  %2  —  %3")
        .arg(refusal.row, 5)
        .arg(QString::fromStdString(refusal.text), toQt(refusal.reason));
}

}  // namespace

ImportPreview::ImportPreview(CsvTable table, const QString& fileName, const Register& reg,
                             QWidget* parent)
    : QDialog(parent), table_(std::move(table)), register_(reg) {
    setObjectName(QStringLiteral("ImportPreview"));
    setWindowTitle(QStringLiteral("Import zawodników z pliku"));
    setModal(true);
    resize(900, 600);

    auto* file = label(this, "ImportFile",
                       QStringLiteral("Plik: %1   (kodowanie: %2, separator: %3)")
                           .arg(fileName, toQt(encoding_name(table_.encoding)),
                                toQt(separator_name(table_.separator))));
    header_ = new QCheckBox(QStringLiteral("Pierwszy wiersz to nagłówek"), this);
    header_->setObjectName(QStringLiteral("ImportHeader"));
    // The header box must hold its guess before fillColumnPickers runs, since the titles and the
    // guessed columns depend on it.
    header_->setChecked(looks_like_header(table_));
    firstNameFirst_ = new QCheckBox(QStringLiteral("Imię przed nazwiskiem"), this);
    firstNameFirst_->setObjectName(QStringLiteral("ImportFirstNameFirst"));
    name_ = picker(this, "ImportNameColumn");
    firstName_ = picker(this, "ImportFirstNameColumn");
    town_ = picker(this, "ImportTownColumn");
    rank_ = picker(this, "ImportRankColumn");
    rowsCount_ = label(this, "ImportRowsCount");
    refusedCount_ = label(this, "ImportRefusedCount");
    rows_ = fixedPitchList(this, "ImportRows");
    refused_ = fixedPitchList(this, "ImportRefused");
    add_ = button(this, "ImportAdd", QStringLiteral("Dodaj"));
    cancel_ = button(this, "ImportCancel", QStringLiteral("Anuluj"));
    // refresh disables this button whenever no row would be added.
    add_->setDefault(true);

    auto* columns = new QFormLayout;
    columns->addRow(QStringLiteral("Nazwisko i imię (lub samo nazwisko):"), name_);
    columns->addRow(QString(), firstNameFirst_);
    columns->addRow(QStringLiteral("Imię:"), firstName_);
    columns->addRow(QStringLiteral("Miejscowość:"), town_);
    columns->addRow(QStringLiteral("Ranking początkowy:"), rank_);

    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(add_);
    closing->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(file);
    layout->addWidget(header_);
    layout->addLayout(columns);
    layout->addWidget(rowsCount_);
    layout->addWidget(rows_, 3);
    layout->addWidget(refusedCount_);
    layout->addWidget(refused_, 2);
    layout->addLayout(closing);

    // The pickers are filled and the first preview made before the connections below, so building
    // the dialog runs refresh only once.
    fillColumnPickers();
    refresh();

    // A change of header changes both the titles and the guess, so the pickers are rebuilt, not
    // only the preview.
    connect(header_, &QCheckBox::toggled, this, [this] {
        fillColumnPickers();
        refresh();
    });
    connect(firstNameFirst_, &QCheckBox::toggled, this, &ImportPreview::refresh);
    for (QComboBox* combo : {name_, firstName_, town_, rank_}) {
        connect(combo, &QComboBox::currentIndexChanged, this, &ImportPreview::refresh);
    }
    connect(add_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void ImportPreview::fillColumnPickers() {
    const bool header = header_->isChecked();
    QStringList titles;
    for (const std::string& title : column_titles(table_, header))
        titles << QString::fromStdString(title);
    const ImportColumns guessed = guess_columns(table_, header);
    const auto fill = [&](QComboBox* combo, const QString& none, int column) {
        // The blocker keeps clear, addItems and setCurrentIndex from running refresh for each
        // picker; each caller refreshes once afterwards.
        const QSignalBlocker quiet(combo);
        combo->clear();
        if (!none.isEmpty())
            combo->addItem(none);
        combo->addItems(titles);
        const int offset = none.isEmpty() ? 0 : kOptionalOffset;
        // A guessed column is shifted past the "none" entry and held to the last entry, so guessed
        // column 3 becomes index 4 in rank_. kNoColumn selects index 0, which in name_ and town_
        // is the first column, because those pickers have no "none" entry.
        combo->setCurrentIndex(column == kNoColumn ? 0
                                                   : std::min(column + offset, combo->count() - 1));
    };
    fill(name_, QString(), guessed.name);
    fill(firstName_, QStringLiteral("(w kolumnie nazwiska, po nazwisku)"), guessed.first_name);
    fill(town_, QString(), guessed.town);
    fill(rank_, QStringLiteral("(brak: 100)"), guessed.rank);
}

ImportColumns ImportPreview::chosenColumns() const {
    ImportColumns columns;
    columns.name = name_->currentIndex();
    // Undoes the fill offset: index 0, the "none" entry, gives 0 - 1 = -1, and index 4 gives
    // column 3. The indexes of name_ and town_ are used as they are, so with no titles at all they
    // give -1.
    columns.first_name = firstName_->currentIndex() - kOptionalOffset;
    columns.town = town_->currentIndex();
    columns.rank = rank_->currentIndex() - kOptionalOffset;
    columns.first_name_first = firstNameFirst_->isChecked();
    return columns;
}

void ImportPreview::refresh() {
    // The whole preview is computed again on every change. players() returns this member, so after
    // accept the caller reads the rows for the columns chosen last.
    preview_ = preview_import(table_, header_->isChecked(), chosenColumns(), register_);
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(preview_.players.size()));
    for (const ImportedPlayer& player : preview_.players)
        rows << rowLine(player);
    QStringList refused;
    refused.reserve(static_cast<qsizetype>(preview_.refused.size()));
    for (const ImportRefusal& refusal : preview_.refused)
        refused << refusalLine(refusal);
    showLines(*rows_, rows);
    showLines(*refused_, refused);
    rowsCount_->setText(
        QStringLiteral("Zawodnicy do dodania (wiersz, nazwisko, imię, miejscowość, ranking): %1")
            .arg(rows.size()));
    // Only where the name column holds both names does their order matter.
    firstNameFirst_->setEnabled(firstName_->currentIndex() < kOptionalOffset);
    refusedCount_->setText(QStringLiteral("Wiersze odrzucone: %1").arg(refused.size()));
    // With no player to add, Dodaj is disabled and cannot accept the dialog.
    add_->setEnabled(!preview_.players.empty());
}

}  // namespace selvano::ui
