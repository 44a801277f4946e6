// The fixed-pitch lists at any length: new lines shown over old ones end as a
// clear and refill would, keeping the items of the lines that did not change;
// every row has one height, and the longest line is within the sideways
// scroll wherever it stands and however it arrived.
#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPoint>
#include <QScrollBar>
#include <QtTest>
#include <memory>
#include <optional>
#include <string>

#include "ui/list_lines.h"
#include "ui/text.h"
#include "ui/widgets.h"
#include "widget_queries.h"

using namespace selvano::ui;
using namespace selvano::ui::test;

namespace {

// A shown fixed-pitch list narrower than its longest lines.
struct ShownList {
    ShownList() : list(fixedPitchList(&window, "TestList")) {
        list->setGeometry(0, 0, 160, 120);
        window.resize(160, 120);
        window.show();
    }
    QWidget window;
    QListWidget* list;
};

QStringList linesOf(const QString& letters) {
    QStringList lines;
    for (const QString& line : letters.split(QLatin1Char(','), Qt::SkipEmptyParts))
        lines << line;
    return lines;
}

// Counts the paints of a widget.
class PaintCount final : public QObject {
  public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QStringList numberedLines(int count, int width = 1) {
    QStringList lines;
    for (int line = 0; line < count; ++line)
        lines << QStringLiteral("L%1").arg(line, width, 10, QLatin1Char('0'));
    return lines;
}

// Everything the window has posted (layout, painting) handled.
void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// How far the list scrolls sideways: the width a line can take up unseen.
int scrollableWidth(const QListWidget* list) {
    return list->horizontalScrollBar()->maximum() + list->viewport()->width();
}

}  // namespace

class ListLinesTest : public QObject {
    Q_OBJECT
  private slots:
    void newLinesReplaceTheShownOnes_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // (old row, new row) of the items that must survive.
        QTest::addColumn<QList<QPoint>>("kept");
        QTest::newRow("unchanged") << "a,b,c"
                                   << "a,b,c" << QList<QPoint>{{0, 0}, {1, 1}, {2, 2}};
        QTest::newRow("one line changed") << "a,b,c"
                                          << "a,B,c" << QList<QPoint>{{0, 0}, {2, 2}};
        QTest::newRow("first and last changed") << "a,b,c,d"
                                                << "A,b,c,D" << QList<QPoint>{{1, 1}, {2, 2}};
        QTest::newRow("one inserted") << "a,c"
                                      << "a,b,c" << QList<QPoint>{{0, 0}, {1, 2}};
        QTest::newRow("inserted first") << "b,c"
                                        << "a,b,c" << QList<QPoint>{{0, 1}, {1, 2}};
        QTest::newRow("appended") << "a"
                                  << "a,b" << QList<QPoint>{{0, 0}};
        QTest::newRow("one removed") << "a,b,c"
                                     << "a,c" << QList<QPoint>{{0, 0}, {2, 1}};
        QTest::newRow("last removed") << "a,b,c"
                                      << "a,b" << QList<QPoint>{{0, 0}, {1, 1}};
        QTest::newRow("moved down") << "a,b,c,d"
                                    << "b,c,a,d" << QList<QPoint>{{3, 3}};
        QTest::newRow("repeated lines") << "x,x,x"
                                        << "x,x" << QList<QPoint>{{0, 0}, {1, 1}};
        QTest::newRow("two for three") << "a,b,c,d,e"
                                       << "a,X,Y,e" << QList<QPoint>{{0, 0}, {4, 3}};
        QTest::newRow("into an empty list") << ""
                                            << "a,b" << QList<QPoint>{};
        QTest::newRow("emptied") << "a,b"
                                 << "" << QList<QPoint>{};
    }

    void newLinesReplaceTheShownOnes() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QList<QPoint>, kept);
        ShownList shown;
        showLines(*shown.list, linesOf(before));
        QCOMPARE(listLines(shown.list), linesOf(before));
        QList<QListWidgetItem*> items;
        for (int row = 0; row < shown.list->count(); ++row)
            items << shown.list->item(row);

        showLines(*shown.list, linesOf(after));
        QCOMPARE(listLines(shown.list), linesOf(after));
        for (const QPoint& rows : kept)
            QVERIFY2(shown.list->item(rows.y()) == items[rows.x()],
                     qPrintable(QStringLiteral("line %1 was rebuilt").arg(rows.y())));
    }

    void linesInTheProgramsCodePageAreConverted() {
        ShownList shown;
        showLines(*shown.list, std::vector<std::string>{"\xA3\xF3"
                                                        "d\x9F",
                                                        "Krak\xF3w"});
        QCOMPARE(listLines(shown.list),
                 (QStringList{QStringLiteral("Łódź"), QStringLiteral("Kraków")}));
    }

    // The code page's own table, not a guess from Latin-1; the unassigned
    // bytes show as the replacement character.
    void everyByteShowsItsCharacter_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("character");
        QTest::newRow("letter") << 0x41 << 0x41;
        QTest::newRow("tab") << 0x09 << 0x09;
        QTest::newRow("L with stroke") << 0xA3 << 0x141;
        QTest::newRow("l with stroke") << 0xB3 << 0x142;
        QTest::newRow("S acute") << 0x8C << 0x15A;
        QTest::newRow("z acute") << 0x9F << 0x17A;
        QTest::newRow("a ogonek") << 0xB9 << 0x105;
        QTest::newRow("o acute") << 0xF3 << 0xF3;
        QTest::newRow("euro") << 0x80 << 0x20AC;
        QTest::newRow("dot above, the last byte") << 0xFF << 0x2D9;
        QTest::newRow("unassigned") << 0x81 << 0xFFFD;
        QTest::newRow("unassigned 0x98") << 0x98 << 0xFFFD;
    }

    void everyByteShowsItsCharacter() {
        QFETCH(int, byte);
        QFETCH(int, character);
        const std::string text{'<', static_cast<char>(byte), '>'};
        const QString expected = QStringLiteral("<") + QChar(character) + QStringLiteral(">");
        QCOMPARE(toQt(text), expected);
    }

    // A text keeps its length and every byte its place, the nul included.
    void theWholeCodePageRoundTrips() {
        std::string everyByte;
        for (int byte = 0; byte < 256; ++byte) {
            if (byte != 0x81 && byte != 0x83 && byte != 0x88 && byte != 0x90 && byte != 0x98)
                everyByte += static_cast<char>(byte);
        }
        const QString shown = toQt(everyByte);
        QCOMPARE(shown.size(), static_cast<qsizetype>(everyByte.size()));
        QCOMPARE(shown.at(0), QChar(0));
        QCOMPARE(toCp1250(shown), std::optional<std::string>(everyByte));
    }

    // A line left selected could now be another player's: nothing stays
    // current or selected, and the list starts at the top, as after a refill.
    void theListIsLeftAsARefillLeavesIt_data() {
        QTest::addColumn<int>("changed");  // the line given a new text, -1 none
        QTest::newRow("the selected line changed") << 150;
        QTest::newRow("another line changed") << 10;
        QTest::newRow("nothing changed") << -1;
    }

    void theListIsLeftAsARefillLeavesIt() {
        QFETCH(int, changed);
        ShownList shown;
        QStringList lines;
        for (int line = 0; line < 200; ++line)
            lines << QStringLiteral("L%1").arg(line);
        showLines(*shown.list, lines);
        shown.list->setCurrentRow(150);
        QTRY_VERIFY(shown.list->verticalScrollBar()->value() > 0);
        if (changed >= 0)
            lines[changed] = QStringLiteral("new");
        showLines(*shown.list, lines);
        QCOMPARE(listLines(shown.list), lines);
        QCOMPARE(shown.list->currentRow(), -1);
        QVERIFY(shown.list->selectedItems().isEmpty());
        QCOMPARE(shown.list->verticalScrollBar()->value(), 0);
    }

    // Sideways too: new lines are read from their start.
    void theListStartsAtTheLeft_data() {
        QTest::addColumn<int>("changed");  // the line given a new text, -1 none
        QTest::newRow("a line changed") << 3;
        QTest::newRow("nothing changed") << -1;
    }

    void theListStartsAtTheLeft() {
        QFETCH(int, changed);
        ShownList shown;
        QStringList lines = numberedLines(10, 60);
        showLines(*shown.list, lines);
        QScrollBar* sideways = shown.list->horizontalScrollBar();
        QTRY_VERIFY(sideways->maximum() > 0);
        sideways->setValue(sideways->maximum());
        if (changed >= 0)
            lines[changed] = QStringLiteral("new");
        showLines(*shown.list, lines);
        QCOMPARE(sideways->value(), 0);
    }

    // The rows are laid out when the lines are shown: a layout left to the
    // first paint shows or hides the scroll bar there, and the list is
    // painted a second time.
    void newLinesArePaintedOnce_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("filled") << 0 << 300;
        QTest::newRow("grown past its height") << 3 << 300;
        QTest::newRow("shrunk within its height") << 300 << 3;
        QTest::newRow("emptied") << 300 << 0;
    }

    void newLinesArePaintedOnce() {
        QFETCH(int, before);
        QFETCH(int, after);
        ShownList shown;
        showLines(*shown.list, numberedLines(before));
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        settle();
        PaintCount viewport(shown.list->viewport());
        showLines(*shown.list, numberedLines(after));
        settle();
        QCOMPARE(listLines(shown.list), numberedLines(after));
        QCOMPARE(viewport.paints, 1);
    }

    void everyRowHasOneHeightOfAFullLine() {
        ShownList shown;
        showLines(*shown.list, {QStringLiteral("Źdźisław Śliwiński"), QStringLiteral("x"),
                                QStringLiteral("ĄĘŁŃÓŻ 1234567890 ĄĘŁŃÓŻ")});
        const int lineSpacing = QFontMetrics(shown.list->font()).lineSpacing();
        QTRY_VERIFY(shown.list->visualItemRect(shown.list->item(2)).height() > 0);
        const int height = shown.list->visualItemRect(shown.list->item(0)).height();
        QVERIFY(height >= lineSpacing);
        for (int row = 1; row < shown.list->count(); ++row)
            QCOMPARE(shown.list->visualItemRect(shown.list->item(row)).height(), height);
    }

    // The rows take their size from one line: it must be the longest, not
    // the last one, and a longer line set later must widen them.
    void theLongestLineIsWithinTheScroll_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("then");
        const QString longLine =
            QStringLiteral("%1").arg(QStringLiteral("Ź"), 60, QLatin1Char('w'));
        QTest::newRow("longest first") << QStringLiteral("%1,b,c").arg(longLine) << QString();
        QTest::newRow("longest in the middle")
            << QStringLiteral("a,%1,c").arg(longLine) << QString();
        QTest::newRow("longest last") << QStringLiteral("a,b,%1").arg(longLine) << QString();
        QTest::newRow("changed into the longest")
            << QStringLiteral("a,b,c") << QStringLiteral("a,%1,c").arg(longLine);
        QTest::newRow("inserted as the longest")
            << QStringLiteral("a,c") << QStringLiteral("a,%1,c").arg(longLine);
        QTest::newRow("appended as the longest")
            << QStringLiteral("a,b") << QStringLiteral("a,b,%1").arg(longLine);
    }

    void theLongestLineIsWithinTheScroll() {
        QFETCH(QString, first);
        QFETCH(QString, then);
        ShownList shown;
        showLines(*shown.list, linesOf(first));
        QCoreApplication::processEvents();
        if (!then.isEmpty())
            showLines(*shown.list, linesOf(then));
        QString longest;
        for (const QString& line : listLines(shown.list))
            longest = line.size() > longest.size() ? line : longest;
        const int width = QFontMetrics(shown.list->font()).horizontalAdvance(longest);
        QVERIFY(width > shown.list->viewport()->width());
        QTRY_VERIFY2(
            scrollableWidth(shown.list) >= width,
            qPrintable(QStringLiteral("%1 of %2").arg(scrollableWidth(shown.list)).arg(width)));
        for (int row = 0; row < shown.list->count(); ++row)
            QVERIFY(shown.list->visualItemRect(shown.list->item(row)).width() >= width);
    }
};

QTEST_MAIN(ListLinesTest)
#include "test_list_lines.moc"
