// The main menu: heading, version line and the seven buttons.
#pragma once

#include "ui/panel.h"

class QPushButton;

namespace selvano::ui {

class MainMenu final : public Panel {
    Q_OBJECT
  public:
    explicit MainMenu(QWidget* parent = nullptr);

    QPushButton* playersButton() const { return players_; }
    QPushButton* databaseButton() const { return database_; }
    QPushButton* tournamentButton() const { return tournament_; }
    QPushButton* loadButton() const { return load_; }
    // "Drukuj": the ranking list (Ranking.txt) on paper or as a PDF.
    QPushButton* printButton() const { return print_; }
    QPushButton* settingsButton() const { return settings_; }
    QPushButton* rankingExportButton() const { return rankingExport_; }
    QPushButton* exitButton() const { return exit_; }

  private:
    QPushButton* players_;
    QPushButton* database_;
    QPushButton* tournament_;
    QPushButton* load_;
    QPushButton* print_;
    QPushButton* settings_;
    QPushButton* rankingExport_;
    QPushButton* exit_;
};

}  // namespace selvano::ui
