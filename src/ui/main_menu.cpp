/*
 * Builds the start screen: a large bold heading, a version line and eight centred buttons in one
 * column, with a stretch below that pushes them to the top. Every button except Wyjście starts
 * disabled. Other code fetches the buttons through the getters, connects them and enables those
 * whose screens it installs, as the ranking export does.
 */
#include "ui/main_menu.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvano::ui {
namespace {

// Each button gets an object name and a minimum width of 220, so the column stays even whatever
// the lengths of the captions.
QPushButton* addButton(QVBoxLayout* layout, QWidget* parent, const char* name,
                       const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumWidth(220);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return button;
}

}  // namespace

MainMenu::MainMenu(QWidget* parent) : Panel(QStringLiteral("MainPanel"), parent) {
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("SELVANO"), this);
    heading->setObjectName(QStringLiteral("MainHeading"));
    QFont big = heading->font();
    // The heading is three times the default point size; for example, 9 pt becomes 27 pt.
    big.setPointSize(big.pointSize() * 3);
    big.setBold(true);
    heading->setFont(big);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    auto* version = new QLabel(QStringLiteral("Wersja 1.61"), this);
    version->setObjectName(QStringLiteral("MainVersion"));
    layout->addWidget(version, 0, Qt::AlignHCenter);
    layout->addSpacing(16);

    players_ = addButton(layout, this, "PlayersButton", QStringLiteral("Baza zawodników"));
    database_ = addButton(layout, this, "DatabaseButton", QStringLiteral("Baza turniejów"));
    tournament_ = addButton(layout, this, "TournamentButton", QStringLiteral("Nowy Turniej"));
    load_ = addButton(layout, this, "LoadTour", QStringLiteral("Kontynuacja Turnieju"));
    print_ = addButton(layout, this, "PrintRanking", QStringLiteral("Drukuj"));
    settings_ = addButton(layout, this, "Ustawienia", QStringLiteral("Ustawienia"));
    rankingExport_ =
        addButton(layout, this, "ExportRanking", QStringLiteral("Eksportuj ranking do pliku…"));
    exit_ = addButton(layout, this, "Exit", QStringLiteral("Wyjście"));
    layout->addStretch(1);

    // Screens that are not built yet stay unreachable.
    for (QPushButton* button :
         {players_, database_, tournament_, load_, print_, settings_, rankingExport_}) {
        button->setEnabled(false);
    }
}

}  // namespace selvano::ui
