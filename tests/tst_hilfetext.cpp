/*
 * Compares two help text layouts with expected strings: a text wrapped at a given indentation, and
 * a text set beside a short head. Each _data method fills a table, and its namesake runs once for
 * each row.
 */
#include "cli/Hilfetext.h"

#include <QTest>

// The help texts' layout: lines of at most 79 characters, each written out by hand.
class TestHilfetext : public QObject {
    Q_OBJECT

    // `n` letters x.
    static QString x(int n) { return QString(n, QLatin1Char('x')); }

private slots:
    void umbrochen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("einzug");
        QTest::addColumn<QString>("erwartet");
        // Blank text gives no line at all, not even the indentation.
        QTest::newRow("no words") << "  " << 4 << "";
        QTest::newRow("blanks run together") << " a  b " << 2 << "  a b\n";
        // 6 + 36 + 1 + 36 = 79: one line; a word more breaks before it.
        QTest::newRow("exactly 79") << x(36) + " " + x(36) << 6 << "      " + x(36) + " " + x(36) + "\n";
        // 6 + 36 + 1 + 37 = 80, one too many, so the second word moves down.
        QTest::newRow("80 breaks") << x(36) + " " + x(37) << 6 << "      " + x(36) + "\n      " + x(37) + "\n";
        // A word over the limit is not split; it gets its own line.
        QTest::newRow("a longer word alone") << "a " + x(90) + " b" << 0 << "a\n" + x(90) + "\nb\n";
    }

    void umbrochen()
    {
        QFETCH(QString, text);
        QFETCH(int, einzug);
        QFETCH(QString, erwartet);
        QCOMPARE(Hilfetext::umbrochen(text, einzug), erwartet);
    }

    void daneben_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("beside the head") << "Zeigt die Hilfe."
                                         << "  -h        Zeigt die Hilfe.\n";
        // 12 + 60 + 1 + 10 = 83, so the second word goes below, indented by 12.
        QTest::newRow("further lines under the text")
            << x(60) + " " + x(10) << "  -h        " + x(60) + "\n            " + x(10) + "\n";
        // Here an empty text still gives a line: the head, padded to 12 columns.
        QTest::newRow("no text") << ""
                                 << "  -h        \n";
    }

    void daneben()
    {
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        QCOMPARE(Hilfetext::daneben(QStringLiteral("-h"), text, 12), erwartet);
    }
};

QTEST_APPLESS_MAIN(TestHilfetext)
#include "tst_hilfetext.moc"
