#include "ui/style.h"

#include <QFontDatabase>
#include <QStringList>

namespace selvano::ui {
namespace {

const QString kListFamily = QStringLiteral("Courier New");

}  // namespace

void substituteListFont() {
    if (QFontDatabase::hasFamily(kListFamily))
        return;
    // Liberation Mono keeps Courier New's widths; DejaVu Sans Mono is on every
    // Debian desktop. Both hold the Polish letters, capitals with accents included.
    QFont::insertSubstitutions(
        kListFamily, {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
}

QFont listFont() {
    QFont font(kListFamily);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

QString formStyleSheet() {
    return QStringLiteral(
        "QMainWindow { background-color: navy; }"
        "QFrame[panel=\"true\"] { background-color: green; }"
        "QLineEdit, QListWidget, QComboBox, QDateEdit { background-color: #ffffe1; }"
        "QLineEdit { lineedit-password-character: 42; }");
}

}  // namespace selvano::ui
