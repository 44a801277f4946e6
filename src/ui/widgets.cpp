#include "ui/widgets.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>

#include "ui/list_zoom.h"
#include "ui/style.h"

namespace selvano::ui {
namespace {

// Rows as high as the font's line spacing at least: some styles size them
// from a smaller ascent, which cuts the accents of capitals (Ź, Ś, Ć).
// Every row of a fixed-pitch list has one size, measured once per layout
// instead of on each of thousands of lines; the view asks for it on its last
// line, so the size is that of the longest line (in one pitch, the widest):
// no line is cut short of the sideways scroll.
class FullHeightRows final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, longestLine(index));
        size.setHeight(qMax(size.height(), QFontMetrics(option.font).lineSpacing() + 2));
        return size;
    }

  private:
    static QModelIndex longestLine(const QModelIndex& index) {
        const QAbstractItemModel* model = index.model();
        if (model == nullptr)
            return index;
        QModelIndex longest = index;
        qsizetype length = -1;
        for (int row = 0; row < model->rowCount(index.parent()); ++row) {
            const QModelIndex line = model->index(row, index.column(), index.parent());
            const qsizetype size = line.data(Qt::DisplayRole).toString().size();
            if (size > length) {
                length = size;
                longest = line;
            }
        }
        return longest;
    }
};

}  // namespace

QLabel* label(QWidget* parent, const char* name, const QString& caption) {
    auto* created = new QLabel(caption, parent);
    created->setObjectName(QString::fromLatin1(name));
    return created;
}

QLineEdit* edit(QWidget* parent, const char* name) {
    auto* created = new QLineEdit(parent);
    created->setObjectName(QString::fromLatin1(name));
    return created;
}

QLineEdit* maskedEdit(QWidget* parent, const char* name) {
    QLineEdit* created = edit(parent, name);
    created->setEchoMode(QLineEdit::Password);
    return created;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* created = new QPushButton(caption, parent);
    created->setObjectName(QString::fromLatin1(name));
    return created;
}

QListWidget* fixedPitchList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setFont(listFont());
    markFixedPitch(list);  // its text size follows Ctrl + plus and Ctrl + minus
    list->setItemDelegate(new FullHeightRows(list));
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setTextElideMode(Qt::ElideNone);
    return list;
}

QLineEdit* scoreEdit(QWidget* parent, const char* name) {
    QLineEdit* created = edit(parent, name);
    const QFontMetrics metrics(created->font());
    QStyleOptionFrame option;
    option.initFrom(created);
    option.lineWidth =
        created->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, created);
    // The room QLineEdit keeps beside its text, as in its own size hint.
    const QSize text(metrics.horizontalAdvance(QStringLiteral("-99999")) + 2 * 2 + 4,
                     metrics.height());
    created->setFixedWidth(
        created->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, created).width());
    return created;
}

}  // namespace selvano::ui
