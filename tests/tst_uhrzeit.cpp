#include "ui/Uhrzeit.h"

#include <QTest>

// The start time in the status line: hours, minutes and seconds, two digits each, on the
// 24-hour clock, joined by the locale's time separator.
class TstUhrzeit : public QObject {
    Q_OBJECT

private slots:
    void text_data()
    {
        QTest::addColumn<QString>("ort");
        QTest::addColumn<QTime>("zeit");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("German") << "de_DE" << QTime(9, 5, 7) << "09:05:07";
        QTest::newRow("US English: still the 24-hour clock") << "en_US" << QTime(21, 5, 7) << "21:05:07";
        QTest::newRow("Finnish: full stops") << "fi_FI" << QTime(9, 5, 7) << "09.05.07";
        QTest::newRow("Danish: full stops") << "da_DK" << QTime(23, 59, 0) << "23.59.00";
        QTest::newRow("C") << "C" << QTime(0, 0, 1) << "00:00:01";
    }

    void text()
    {
        QFETCH(QString, ort);
        QFETCH(QTime, zeit);
        QFETCH(QString, erwartet);
        QCOMPARE(Uhrzeit::text(zeit, QLocale(ort)), erwartet);
    }
};

QTEST_MAIN(TstUhrzeit)
#include "tst_uhrzeit.moc"
