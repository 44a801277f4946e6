#include "ui/dialogs.h"

namespace selvano::ui {
namespace {

void setUpCompletionDialog(QDialog* dialog, const char* name) {
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(QStringLiteral("Uzupełnienie danych"));
    dialog->setModal(true);
    // A title bar without a close box: the dialog ends through its own buttons.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

}  // namespace

TDateAskForm::TDateAskForm(QWidget* parent) : QDialog(parent) {
    setUpCompletionDialog(this, "TDateAskForm");
}

TAskPlayerForm::TAskPlayerForm(QWidget* parent) : QDialog(parent) {
    setUpCompletionDialog(this, "TAskPlayerForm");
}

}  // namespace selvano::ui
