/*
 * Checks the list entry format in both directions: a name, a run of blanks, the marker ~~~ and a
 * key number are joined into one text, and name and key are read back from such texts. Readable
 * entries come from a table. Broken ones must end in one of two errors, depending on whether the
 * marker is missing or what follows it is no usable number.
 */
#include "view/Listeneintrag.h"
#include "view/SchluesselFehlt.h"

#include <QTest>

// List entries: what is built, and what the commands read back from any entry text.
class TestListeneintrag : public QObject {
    Q_OBJECT
    static QString fuellung() { return QString(82, QLatin1Char(' ')); }

private slots:
    void bilden()
    {
        QCOMPARE(Listeneintrag::bilden(QStringLiteral("Editor"), 12),
                 QStringLiteral("Editor") + fuellung() + QStringLiteral("~~~12"));
    }

    void lesen_data()
    {
        QTest::addColumn<QString>("eintrag");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qulonglong>("schluessel");
        QTest::newRow("plain") << "Editor" + fuellung() + "~~~7"
                               << "Editor" << 7ull;
        QTest::newRow("name with blank") << "Open Office" + fuellung() + "~~~0"
                                         << "Open Office" << 0ull;
        // The last marker is the one that separates. Cut at the first ~~~, this entry would give
        // the name "a" and leave "b", the blanks and "~~~31" as the key.
        QTest::newRow("name holding the separator") << "a~~~b" + fuellung() + "~~~31"
                                                    << "a~~~b" << 31ull;
        QTest::newRow("empty name") << fuellung() + "~~~3"
                                    << "" << 3ull;
        QTest::newRow("other shape") << "x~~~5"
                                     << "x" << 5ull;
    }
    void lesen()
    {
        QFETCH(QString, eintrag);
        QFETCH(QString, name);
        QFETCH(qulonglong, schluessel);
        QCOMPARE(Listeneintrag::namensTeil(eintrag), name);
        QCOMPARE(Listeneintrag::schluessel(eintrag), schluessel);
    }

    void keinSchluessel()
    {
        try {
            Listeneintrag::schluessel(QStringLiteral("Editor   7"));
            QFAIL("no failure");
        } catch (const SchluesselFehlt &f) {
            QCOMPARE(f.text(),
                     QStringLiteral("Logikfehler - kein Schlüssel ermittelbar!\rDatei untersuchen auf ~~~ im Satz!"));
        }
    }

    void keineZahl_data()
    {
        QTest::addColumn<QString>("eintrag");
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << "Editor~~~7a"
                                 << "'7a' ist kein gültiger Integerwert";
        QTest::newRow("empty") << "Editor~~~"
                               << "'' ist kein gültiger Integerwert";
        QTest::newRow("negative") << "Editor~~~-1"
                                  << "'-1' ist kein gültiger Integerwert";
        // 99999999999 would fit the 64-bit column used for keys above, yet it must be refused: the
        // accepted range is narrower, and an overflow must not wrap round into some other key.
        QTest::newRow("too large") << "Editor~~~99999999999"
                                   << "'99999999999' ist kein gültiger Integerwert";
    }
    void keineZahl()
    {
        QFETCH(QString, eintrag);
        QFETCH(QString, text);
        try {
            Listeneintrag::schluessel(eintrag);
            QFAIL("no failure");
        } catch (const SchluesselFehlt &) {
            // Caught ahead of Fehler so that the missing-marker error counts as the wrong kind
            // even where it is a Fehler too.
            QFAIL("wrong failure");
        } catch (const Fehler &f) {
            QCOMPARE(f.text(), text);
        }
    }
};

QTEST_APPLESS_MAIN(TestListeneintrag)
#include "tst_listeneintrag.moc"
