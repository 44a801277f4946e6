#include "ui/style.h"

namespace selvano::ui {

QFont listFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

QString formStyleSheet() {
    return QStringLiteral(
        "QMainWindow { background-color: navy; }"
        "QFrame[panel=\"true\"] { background-color: green; }"
        "QLineEdit, QListWidget, QComboBox, QDateEdit { background-color: #ffffe1; }");
}

}  // namespace selvano::ui
