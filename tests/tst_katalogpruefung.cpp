/*
 * Runs KatalogPruefung::pruefen over catalogue bytes and compares its report with the lines each
 * data row expects. The bytes come from the corpus folder or from satz(), are written to a
 * temporary file, and the report is read back from a second file beside it. befunde() runs once
 * per row of befunde_data() and checks the lines, the number of findings and the summary sentence.
 * unlesbar() covers paths that cannot be read, where an exception takes the place of a result.
 */
#include "cli/Ausgabe.h"
#include "cli/KatalogPruefung.h"
#include "store/DateiFehler.h"

#include "Rohdaten.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A missing corpus file aborts the whole run through qFatal. Returning an empty array instead
// would let it pass for the row "leer", which expects an empty catalogue.
QByteArray korpus(const char *name)
{
    QFile f(QStringLiteral(KORPUS "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("corpus file %s missing", name);
    return f.readAll();
}

// A record by hand; `aendern` sets bytes at offsets after the fact.
QByteArray satz(const QByteArray &name, const QByteArray &beschreibung, const QByteArray &datum)
{
    return satzVonHand({"Tools", name, beschreibung, "Linux", "1.0", "Netz", "0", datum});
}

// The findings for a record whose length bytes are all 255, one line for each listed field in
// record order. Beschreibung is not among them, so a record gives seven lines, not eight.
QStringList laengen(int satz)
{
    QStringList b;
    const QList<QPair<QString, int>> felder
        = {{"Kategorie", 30}, {"ProgrammName", 30}, {"Betriebssystem", 30}, {"Version", 15},
           {"Quelle", 30},    {"Preis", 15},        {"Datum", 10}};
    for (const auto &[name, kapazitaet] : felder)
        b << QStringLiteral("Satz %1: Längenbyte von %2 ist 255, mehr als die %3 Zeichen des Feldes")
                 .arg(satz)
                 .arg(name)
                 .arg(kapazitaet);
    return b;
}

} // namespace

class TstKatalogPruefung : public QObject {
    Q_OBJECT

private slots:
    void befunde_data();
    void befunde();
    void unlesbar();
};

void TstKatalogPruefung::befunde_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QStringList>("befunde");
    QTest::addColumn<QString>("zusammenfassung");

    // The damaged files of the fuzz corpus, and the clean ones, which must stay clean.
    // clang-format off
    QTest::newRow("leer") << korpus("leer") << QStringList() << "0 Sätze geprüft, keine Befunde.";
    QTest::newRow("ein_satz") << korpus("ein_satz") << QStringList() << "1 Satz geprüft, keine Befunde.";
    QTest::newRow("markiert") << korpus("markiert") << QStringList() << "5 Sätze geprüft, keine Befunde.";
    QTest::newRow("viele_kategorien") << korpus("viele_kategorien") << QStringList() << "9 Sätze geprüft, keine Befunde.";
    // The 100 bytes do not fill one record, so no record counts as checked and the rest is the
    // only finding.
    QTest::newRow("fragment") << korpus("fragment")
                              << QStringList{"Dateiende: Rest von 100 Bytes nach dem letzten ganzen Satz"}
                              << "0 Sätze geprüft, 1 Befund.";
    QTest::newRow("zwei_saetze_und_rest") << korpus("zwei_saetze_und_rest")
                                          << QStringList{"Dateiende: Rest von 6 Bytes nach dem letzten ganzen Satz"}
                                          << "2 Sätze geprüft, 1 Befund.";
    // The closing verdict on the whole file is a report line like the others and counts as a
    // finding: one rest plus one verdict makes 2.
    QTest::newRow("suchtreffer") << korpus("suchtreffer")
                                 << QStringList{"Dateiende: Rest von 3 Bytes nach dem letzten ganzen Satz",
                                                "Kein Talmiro-Katalog, zuerst erkannt an: Rest von 3 Bytes nach dem "
                                                "letzten ganzen Satz, Längenbyte von Kategorie"}
                                 << "1 Satz geprüft, 2 Befunde.";
    // Two records with seven length findings each, plus the verdict line: 7 + 7 + 1 = 15.
    QTest::newRow("laenge_ueber_kapazitaet") << korpus("laenge_ueber_kapazitaet") << laengen(0) + laengen(1)
                                                    + QStringList{"Kein Talmiro-Katalog, zuerst erkannt an: Satz 0, Längenbyte von Kategorie"}
                                             << "2 Sätze geprüft, 15 Befunde.";
    // Records are numbered from 0. Record 1 is in order and leaves no line, so the numbers jump
    // from 0 to 2.
    QTest::newRow("schluessel_im_namen") << korpus("schluessel_im_namen")
                                         << QStringList{"Satz 0: ProgrammName „Ab~~~12“ enthält „~~~“",
                                                        "Satz 2: ProgrammName „~~~“ enthält „~~~“"}
                                         << "3 Sätze geprüft, 2 Befunde.";
    // clang-format on

    // What the corpus lacks, by hand.
    QTest::newRow("undefinierte Bytes")
        << satz("Zip", "ok", "01.02.2003")
               + satz("A\x81"
                      "B",
                      "x\x8D\x8F\x90y\x9D", "01.02.2003")
        << QStringList{"Satz 1: ProgrammName enthält in Windows-1252 undefinierte Bytes: 0x81",
                       "Satz 1: Beschreibung enthält in Windows-1252 undefinierte Bytes: 0x8D, 0x8F, 0x90, 0x9D"}
        << "2 Sätze geprüft, 2 Befunde.";
    // One message covers a wrong form and a day the calendar lacks: 31.02.2020 is reported, while
    // 29.02.2024 passes because 2024 is a leap year.
    QTest::newRow("Datum") << satz("A", "", "1.2.2003") + satz("B", "", "") + satz("C", "", "31.02.2020")
                                  + satz("D", "", "29.02.2024")
                           << QStringList{"Satz 0: Datum „1.2.2003“ hat nicht die Form TT.MM.JJJJ",
                                          "Satz 1: Datum „“ hat nicht die Form TT.MM.JJJJ",
                                          "Satz 2: Datum „31.02.2020“ hat nicht die Form TT.MM.JJJJ"}
                           << "4 Sätze geprüft, 3 Befunde.";
    // These bytes lie in the same upper range as the undefined ones but have characters in
    // Windows-1252, 0x80 being the euro sign. The z also ends the escape before it, since it is no
    // hex digit.
    QTest::newRow("Euro und Umlaute sind kein Befund")
        << satz("\x80 \xFC \x9F", "\x84z\x93", "01.02.2003") << QStringList() << "1 Satz geprüft, keine Befunde.";
}

void TstKatalogPruefung::befunde()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QStringList, befunde);
    QFETCH(QString, zusammenfassung);
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("k.tmd"));
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size());
    // Closing flushes the buffered bytes to disk; pruefen opens the file by its path and would
    // otherwise miss them.
    f.close();

    const QString bericht = ordner.filePath(QStringLiteral("bericht.txt"));
    Ausgabe aus = Ausgabe::datei(bericht);
    const KatalogPruefung::Ergebnis e = KatalogPruefung::pruefen(pfad, aus);
    // Must come before the report is read back, so that the comparison sees the finished text.
    aus.abschliessen();
    QFile b(bericht);
    QVERIFY(b.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(b.readAll());
    // Splitting "a\nb\n" would give a third, empty entry, so the last newline is cut first. An
    // empty text is handled apart because split() would turn it into a list of one empty string.
    QCOMPARE(text.isEmpty() ? QStringList() : text.chopped(1).split(QLatin1Char('\n')), befunde);
    // chopped(1) drops whatever character is last; this makes sure it was the newline.
    QVERIFY(text.isEmpty() || text.endsWith(QLatin1Char('\n')));
    QCOMPARE(e.befunde, std::uint64_t(befunde.size()));
    QCOMPARE(e.zusammenfassung(), zusammenfassung);
}

void TstKatalogPruefung::unlesbar()
{
    QTemporaryDir ordner;
    Ausgabe aus = Ausgabe::standard();
    QVERIFY_THROWS_EXCEPTION(DateiFehler, KatalogPruefung::pruefen(ordner.filePath(QStringLiteral("fehlt.tmd")), aus));
    // A folder exists but is no readable file, and must fail the same way as the missing path
    // above.
    QVERIFY_THROWS_EXCEPTION(DateiFehler, KatalogPruefung::pruefen(ordner.path(), aus));
}

QTEST_GUILESS_MAIN(TstKatalogPruefung)
#include "tst_katalogpruefung.moc"
