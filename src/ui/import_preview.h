// "Importuj z pliku…": the players of a spreadsheet file before they are
// added. The director picks the columns (name, optional first name, town,
// optional starting ranking) and whether the first row holds titles; the
// rows to add and the refused rows with their reasons follow every choice.
// "Dodaj" accepts the dialog, "Anuluj" rejects it; the caller adds.
#pragma once

#include <QDialog>
#include <vector>

#include "core/app_state.h"
#include "register/player_import.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace selvano::ui {

class ImportPreview final : public QDialog {
    Q_OBJECT
  public:
    ImportPreview(CsvTable table, const QString& fileName, const Register& reg,
                  QWidget* parent = nullptr);

    // The rows "Dodaj" adds, for the columns chosen now.
    const std::vector<ImportedPlayer>& players() const { return preview_.players; }

  private:
    void fillColumnPickers();
    ImportColumns chosenColumns() const;
    void refresh();

    CsvTable table_;
    const Register& register_;
    ImportRows preview_;
    QCheckBox* header_;
    QCheckBox* firstNameFirst_;
    QComboBox* name_;
    QComboBox* firstName_;
    QComboBox* town_;
    QComboBox* rank_;
    QLabel* rowsCount_;
    QLabel* refusedCount_;
    QListWidget* rows_;
    QListWidget* refused_;
    QPushButton* add_;
    QPushButton* cancel_;
};

}  // namespace selvano::ui
