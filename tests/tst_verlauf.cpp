#include "Rohdaten.h"
#include "StoreTestHilfe.h"

#include "editor/Verlauf.h"
#include "store/Dateibefehle.h"
#include "store/KatalogDatei.h"
#include "store/Verdichtung.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Richtung = Katalogschritt::Richtung;

// The history of catalogue steps on real files, without a window: each step as the window makes
// it, then undone and redone through the history, the file's bytes compared after every step
// with records written out by hand.
class TestVerlauf : public QObject {
    Q_OBJECT

    QTemporaryDir m_ordner;

    // The record a token names: "X" a live record named X, "~X" that record marked deleted as
    // "Loeschen" marks it (the category's length byte and first three letters overwritten, its
    // remains kept). Every field's room after its text holds 0xA5, which no encoding of the texts
    // would write: a record is written back byte for byte, not built anew.
    static QByteArray satzBytes(const QString &token)
    {
        const bool markiert = token.startsWith(QLatin1Char('~'));
        const QByteArray name = (markiert ? token.mid(1) : token).toLatin1();
        QByteArray roh
            = satzVonHand({"Kat-" + name, name, "Text " + name, "Linux", "1.0", "Netz", "0", "01.02.2003"}, '\xA5');
        if (markiert)
            roh.replace(0, 4, QByteArray("\x03~L~"));
        return roh;
    }
    static QByteArray dateiBytes(const QString &tokens)
    {
        QByteArray roh;
        for (const QString &t : tokens.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            roh += satzBytes(t);
        return roh;
    }

    static TSatz aufIndex(const QString &pfad, int index)
    {
        return satzAus(dateiInhalt(pfad).mid(index * StoreTest::Satz, StoreTest::Satz));
    }

    // Another program's write at the path, with no lock and no check: the record bytes at
    // `index` (the end: appended) through the same file.
    static void fremdSchreiben(const QString &pfad, int index, const QByteArray &roh)
    {
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(qint64(index) * StoreTest::Satz));
        QCOMPARE(f.write(roh), qint64(roh.size()));
    }

private slots:
    // Each row: steps separated by "|", each "step > file after it".
    //   N:X     "Neu" appends X           S:i:X  "Speichern" writes X over record i
    //   L:i     "Loeschen" marks record i  Z / V  undo / redo, written
    //   Z- V-   nothing to undo / redo     Z! V!  undo / redo refused: nothing written
    // What others do, between the window's steps:
    //   F:X     appends X                 W:i:X  writes X over record i
    //   R       puts a copy of the file in its place (same bytes, another file)
    //   K       compacts the catalogue    T:n    cuts the file to n records
    //   A       the window's view is rebuilt from the file as it is now
    void ablauf_data()
    {
        QTest::addColumn<QString>("anfang");
        QTest::addColumn<int>("grenze");
        QTest::addColumn<QString>("schritte");
        // clang-format off
        QTest::newRow("Neu undone marks, the file keeps its length")
            << "A B" << 0 << "N:C > A B C | Z > A B ~C | Z- > A B ~C | V > A B C | V- > A B C | Z > A B ~C";
        QTest::newRow("Neu in an empty catalogue") << "" << 0 << "N:A > A | Z > ~A | V > A";
        QTest::newRow("Speichern undone writes the old bytes")
            << "A B" << 0 << "S:1:X > A X | Z > A B | V > A X | Z > A B";
        QTest::newRow("Loeschen undone brings the category back")
            << "A B" << 0 << "L:0 > ~A B | Z > A B | V > ~A B | Z > A B";
        QTest::newRow("the same record stored twice")
            << "A B" << 0 << "S:0:X > X B | S:0:Y > Y B | Z > X B | Z > A B | Z- > A B | V > X B | V > Y B";
        QTest::newRow("a new record deleted, both undone")
            << "A" << 0 << "N:C > A C | L:1 > A ~C | Z > A C | Z > A ~C | V > A C | V > A ~C";
        QTest::newRow("mixed, undone to the start and redone to the end")
            << "A B" << 0
            << "N:C > A B C | S:2:D > A B D | L:0 > ~A B D | S:1:E > ~A E D"
               " | Z > ~A B D | Z > A B D | Z > A B C | Z > A B ~C | Z- > A B ~C"
               " | V > A B C | V > A B D | V > ~A B D | V > ~A E D | V- > ~A E D";
        QTest::newRow("a new step drops what was undone")
            << "A B" << 0 << "S:0:X > X B | Z > A B | S:1:Y > A Y | V- > A Y | Z > A B | Z- > A B";
        QTest::newRow("up to the limit")
            << "A" << 3 << "S:0:B > B | S:0:C > C | S:0:D > D | Z > C | Z > B | Z > A | Z- > A | V > B | V > C | V > D";
        QTest::newRow("beyond the limit the oldest step is gone")
            << "A" << 3 << "S:0:B > B | S:0:C > C | S:0:D > D | S:0:E > E | Z > D | Z > C | Z > B | Z- > B"
                           " | V > C | V > D | V > E | V- > E";
        QTest::newRow("another append after the step: undone all the same")
            << "A" << 0 << "N:B > A B | F:C > A B C | Z > A ~B C | V > A B C";
        QTest::newRow("refused: another writer changed the record")
            << "A B" << 0 << "S:1:X > A X | W:1:Y > A Y | Z! > A Y";
        QTest::newRow("refused: the record changed back elsewhere before a redo")
            << "A B" << 0 << "L:1 > A ~B | Z > A B | W:1:Y > A Y | V! > A Y";
        QTest::newRow("refused: another writer marked the new record")
            << "A" << 0 << "N:B > A B | W:1:~B > A ~B | Z! > A ~B";
        QTest::newRow("refused: the file replaced by a copy of the same bytes")
            << "A B" << 0 << "S:1:X > A X | R > A X | Z! > A X";
        QTest::newRow("refused: the view rebuilt from a copy of the same bytes")
            << "A B" << 0 << "S:1:X > A X | R > A X | A > A X | Z! > A X";
        QTest::newRow("refused: compacted elsewhere")
            << "A B" << 0 << "S:1:X > A X | L:0 > ~A X | K > X | Z! > X";
        QTest::newRow("refused: a step from before a compaction elsewhere")
            << "A B" << 0 << "L:1 > A ~B | K > A | N:C > A C | Z > A ~C | Z! > A ~C";
        QTest::newRow("refused: truncated")
            << "A B" << 0 << "S:1:X > A X | T:1 > A | Z! > A";
        // clang-format on
    }
    void ablauf()
    {
        QFETCH(QString, anfang);
        QFETCH(int, grenze);
        QFETCH(QString, schritte);
        const QString pfad = m_ordner.filePath(QStringLiteral("k.tmd"));
        QFile::remove(pfad);
        QVERIFY(StoreTest::schreibeDatei(pfad, dateiBytes(anfang)));
        Verlauf verlauf(grenze > 0 ? std::size_t(grenze) : Verlauf::Grenze);
        // The stand the window's view knows: as it read the file, then as its last write left it.
        Dateistand stand = KatalogDatei::oeffnen(pfad).stand();

        for (const QString &schritt : schritte.split(QLatin1Char('|'))) {
            const QStringList teile = schritt.split(QLatin1Char('>'));
            const QStringList befehl = teile[0].trimmed().split(QLatin1Char(':'));
            const QString &art = befehl[0];
            Schreibfolge folge;
            if (art == QLatin1String("N")) {
                const TSatz neu = satzAus(satzBytes(befehl[1]));
                const std::uint64_t index = *Dateibefehle::anhaengen(pfad, neu, stand, Dateistand{}, {}, folge);
                verlauf.eintragen(Katalogschritt::neuEingefuegt(index, neu, folge.nachher));
                stand = folge.nachher;
            } else if (art == QLatin1String("S") || art == QLatin1String("L")) {
                const int index = befehl[1].toInt();
                const TSatz alt = aufIndex(pfad, index);
                TSatz neu = alt;
                if (art == QLatin1String("S"))
                    neu = satzAus(satzBytes(befehl[2]));
                else
                    neu.Kategorie.setzenBytes(TSatz::Loeschmarke);
                QVERIFY(Dateibefehle::satzSchreiben(pfad, index, alt, neu, stand, Dateistand{}, folge));
                verlauf.eintragen(art == QLatin1String("S")
                                      ? Katalogschritt::gespeichert(index, alt, neu, folge.nachher)
                                      : Katalogschritt::geloescht(index, alt, neu, folge.nachher));
                stand = folge.nachher;
            } else if (art.startsWith(QLatin1Char('Z')) || art.startsWith(QLatin1Char('V'))) {
                const Richtung richtung = art.startsWith(QLatin1Char('Z')) ? Richtung::Zurueck : Richtung::Vor;
                const Katalogschritt *naechster = verlauf.naechster(richtung);
                QVERIFY2((naechster == nullptr) == art.endsWith(QLatin1Char('-')), qPrintable(schritt));
                if (naechster) {
                    const bool geschrieben = naechster->schreiben(richtung, pfad, stand, Dateistand{}, folge);
                    QVERIFY2(geschrieben == (art.size() == 1), qPrintable(schritt));
                    if (geschrieben) {
                        verlauf.gegangen(richtung);
                        stand = folge.nachher;
                    }
                }
            } else if (art == QLatin1String("F")) {
                fremdSchreiben(pfad, int(dateiInhalt(pfad).size() / StoreTest::Satz), satzBytes(befehl[1]));
            } else if (art == QLatin1String("W")) {
                fremdSchreiben(pfad, befehl[1].toInt(), satzBytes(befehl[2]));
            } else if (art == QLatin1String("R")) {
                const QString kopie = pfad + QStringLiteral(".neu");
                QVERIFY(StoreTest::schreibeDatei(kopie, dateiInhalt(pfad)));
                QVERIFY(std::rename(qPrintable(kopie), qPrintable(pfad)) == 0);
            } else if (art == QLatin1String("K")) {
                std::optional<Verdichtung> verdichtung = Verdichtung::vorbereiten(pfad);
                QVERIFY(verdichtung);
                verdichtung->ersetzen();
            } else if (art == QLatin1String("A")) {
                stand = KatalogDatei::oeffnen(pfad).stand();
            } else if (art == QLatin1String("T")) {
                QVERIFY(QFile::resize(pfad, befehl[1].toInt() * StoreTest::Satz));
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown step ") + schritt));
            }
            QVERIFY2(dateiInhalt(pfad) == dateiBytes(teile[1]), qPrintable(QStringLiteral("after ") + schritt));
        }
    }

    // The window's history holds its limit of steps, each undone in turn, the oldest dropped
    // beyond it; the menu names the step each way.
    void grenzeUndTexte()
    {
        Verlauf verlauf;
        QCOMPARE(verlauf.menuetext(Richtung::Zurueck), QStringLiteral("Rückgängig"));
        QCOMPARE(verlauf.menuetext(Richtung::Vor), QStringLiteral("Wiederholen"));
        const TSatz leer{};
        for (std::uint64_t i = 0; i <= Verlauf::Grenze; ++i)
            verlauf.eintragen(i % 2 ? Katalogschritt::geloescht(i, leer, leer, Dateistand{})
                                    : Katalogschritt::gespeichert(i, leer, leer, Dateistand{}));
        QCOMPARE(verlauf.menuetext(Richtung::Zurueck), QStringLiteral("Rückgängig: Satz gespeichert"));
        for (std::uint64_t i = Verlauf::Grenze; i >= 1; --i) {
            QVERIFY(verlauf.naechster(Richtung::Zurueck));
            QCOMPARE(verlauf.naechster(Richtung::Zurueck)->index(), i);
            verlauf.gegangen(Richtung::Zurueck);
        }
        QVERIFY(!verlauf.naechster(Richtung::Zurueck));
        QCOMPARE(verlauf.menuetext(Richtung::Zurueck), QStringLiteral("Rückgängig"));
        QCOMPARE(verlauf.menuetext(Richtung::Vor), QStringLiteral("Wiederholen: Satz gelöscht"));
        verlauf.eintragen(Katalogschritt::neuEingefuegt(7, leer, Dateistand{}));
        QCOMPARE(verlauf.menuetext(Richtung::Vor), QStringLiteral("Wiederholen"));
        QCOMPARE(verlauf.menuetext(Richtung::Zurueck), QStringLiteral("Rückgängig: Satz neu eingefügt"));
        QCOMPARE(Verlauf::statustext(Richtung::Vor, *verlauf.naechster(Richtung::Zurueck)),
                 QStringLiteral(" Wiederholt: Satz neu eingefügt"));
        verlauf.leeren();
        QVERIFY(!verlauf.naechster(Richtung::Zurueck) && !verlauf.naechster(Richtung::Vor));
    }
};

QTEST_MAIN(TestVerlauf)
#include "tst_verlauf.moc"
