/*
 * Checks the catalogue export at two levels: the text made for one record, and the whole file
 * written from a catalogue. The field tests stay in memory: each builds one raw record by hand,
 * varies only its description and compares the complete CSV row or JSON object byte for byte. The
 * file tests put a catalogue into a temporary folder, export it through an Ausgabe and compare the
 * target's bytes, the folder's contents or the returned count. Qt Test calls each slot once per
 * row of the _data slot of the same name, and init() gives every such call a folder of its own.
 */
#include "cli/Ausgabe.h"
#include "cli/CsvExport.h"
#include "cli/JsonExport.h"
#include "cli/Katalogexport.h"
#include "store/DateiFehler.h"

#include "FehlerDateisystem.h"
#include "Rohdaten.h"
#include "StoreTestHilfe.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <string>

using namespace StoreTest;

namespace {

// Five of the eight fields are fixed, so the expected rows can share one constant tail. The price
// ends in byte 0x80, the euro sign in Windows-1252, which must come out as E2 82 AC in UTF-8.
QByteArray satzRoh(const QByteArray &kategorie, const QByteArray &name, const QByteArray &beschreibung,
                   char fuell = '\0')
{
    return satzVonHand({kategorie, name, beschreibung, "Linux", "1.0", "Netz", "0,00 \x80", "01.02.2003"}, fuell);
}

QByteArray csvZeile(const TSatz &satz, std::uint64_t index, bool roh)
{
    std::string text;
    CsvExport::zeile(satz, index, text, roh);
    return QByteArray::fromStdString(text);
}

const QByteArray Kopf
    = "\xEF\xBB\xBFIndex;Kategorie;ProgrammName;Beschreibung;Betriebssystem;Version;Quelle;Preis;Datum\r\n";

} // namespace

class TstCsvExport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void csvFeld_data();
    void csvFeld();
    void jsonFeld_data();
    void jsonFeld();
    void ganzeDatei_data();
    void ganzeDatei();
    void zielErstBeiErfolgErsetzt();
    void restAmEndeBleibtDraussen();

private:
    QString pfad(const QString &name) const { return m_ordner->filePath(name); }
    // Held by pointer so that init() can replace it: the assignment destroys the previous folder
    // together with its files.
    std::unique_ptr<QTemporaryDir> m_ordner;
};

void TstCsvExport::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    // When this check fails, Qt Test skips the test function that would have run next.
    QVERIFY(m_ordner->isValid());
}

void TstCsvExport::csvFeld_data()
{
    QTest::addColumn<QByteArray>("beschreibung"); // Windows-1252 bytes in the record
    QTest::addColumn<QByteArray>("csv");          // the field in the row, UTF-8
    QTest::addColumn<QByteArray>("roh");          // the same, written with --roh

    // clang-format off
    QTest::newRow("schlicht") << QByteArray("Texteditor") << QByteArray("Texteditor") << QByteArray("Texteditor");
    QTest::newRow("leer") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("Umlaute und Euro") << QByteArray("f\xFCr \xC4pfel, 5 \x80") << QByteArray("f\xC3\xBCr \xC3\x84pfel, 5 \xE2\x82\xAC") << QByteArray("f\xC3\xBCr \xC3\x84pfel, 5 \xE2\x82\xAC");
    QTest::newRow("Strichpunkt") << QByteArray("a;b") << QByteArray("\"a;b\"") << QByteArray("\"a;b\"");
    // The semicolon is the tenth byte, so a search that ended after the first eight would leave
    // the field unquoted.
    QTest::newRow("Strichpunkt nach acht Bytes") << QByteArray("Version 2; mit Hilfe") << QByteArray("\"Version 2; mit Hilfe\"") << QByteArray("\"Version 2; mit Hilfe\"");
    QTest::newRow("Umbruch am Ende") << QByteArray("erste Zeile\n") << QByteArray("\"erste Zeile\n\"") << QByteArray("\"erste Zeile\n\"");
    // Each inner quote is doubled and the field is then enclosed, which is why the row ends in
    // three quotes: two for the last inner one, one to close.
    QTest::newRow("Anführungszeichen") << QByteArray("sagt \"hallo\"") << QByteArray("\"sagt \"\"hallo\"\"\"") << QByteArray("\"sagt \"\"hallo\"\"\"");
    QTest::newRow("CR LF bleibt") << QByteArray("Zeile 1\r\nZeile 2") << QByteArray("\"Zeile 1\r\nZeile 2\"") << QByteArray("\"Zeile 1\r\nZeile 2\"");
    QTest::newRow("einzelnes LF") << QByteArray("a\nb") << QByteArray("\"a\nb\"") << QByteArray("\"a\nb\"");
    QTest::newRow("einzelnes CR") << QByteArray("a\rb") << QByteArray("\"a\rb\"") << QByteArray("\"a\rb\"");
    // The separator is the semicolon, so a comma alone needs no quotes.
    QTest::newRow("Komma allein") << QByteArray("1,5") << QByteArray("1,5") << QByteArray("1,5");
    // Windows-1252 assigns no character to 0x81. It is written as U+0081 (C2 81) instead of being
    // dropped or replaced.
    QTest::newRow("undefiniertes Byte") << QByteArray("x\x81y") << QByteArray("x\xC2\x81y") << QByteArray("x\xC2\x81y");
    QTest::newRow("typografische Zeichen") << QByteArray("\x84Zitat\x93 \x96 \x85") << QByteArray("\xE2\x80\x9EZitat\xE2\x80\x9C \xE2\x80\x93 \xE2\x80\xA6") << QByteArray("\xE2\x80\x9EZitat\xE2\x80\x9C \xE2\x80\x93 \xE2\x80\xA6");
    // A spreadsheet would run these as formulas: an apostrophe goes before them, and before a
    // field whose apostrophes stand before such a character, so that the import can tell its own
    // apostrophe from the user's.
    QTest::newRow("Gleichheitszeichen") << QByteArray("=HYPERLINK(\"x\")") << QByteArray("\"'=HYPERLINK(\"\"x\"\")\"") << QByteArray("\"=HYPERLINK(\"\"x\"\")\"");
    QTest::newRow("Plus") << QByteArray("+cmd|' /C calc'!A0") << QByteArray("'+cmd|' /C calc'!A0") << QByteArray("+cmd|' /C calc'!A0");
    // The rule looks at the character, not at the meaning: a plain negative number gets the
    // apostrophe too.
    QTest::newRow("Minus") << QByteArray("-5") << QByteArray("'-5") << QByteArray("-5");
    QTest::newRow("At") << QByteArray("@SUMME(A1)") << QByteArray("'@SUMME(A1)") << QByteArray("@SUMME(A1)");
    QTest::newRow("Tabulator") << QByteArray("\tx") << QByteArray("'\tx") << QByteArray("\tx");
    // Both rules apply: CR at the start calls for the apostrophe, and CR anywhere calls for
    // quotes. The tab above needs only the apostrophe.
    QTest::newRow("CR") << QByteArray("\rx") << QByteArray("\"'\rx\"") << QByteArray("\"\rx\"");
    QTest::newRow("nur =") << QByteArray("=") << QByteArray("'=") << QByteArray("=");
    // If '=x were written unchanged, an import that takes one apostrophe away would return =x.
    // Written as ''=x, it comes back as '=x.
    QTest::newRow("Apostroph vor =") << QByteArray("'=x") << QByteArray("''=x") << QByteArray("'=x");
    QTest::newRow("zwei Apostrophe vor -") << QByteArray("''-") << QByteArray("'''-") << QByteArray("''-");
    // No formula character follows the apostrophe, so nothing is added and nothing needs to be
    // taken away later.
    QTest::newRow("Apostroph vor Text") << QByteArray("'abc") << QByteArray("'abc") << QByteArray("'abc");
    QTest::newRow("nur Apostrophe") << QByteArray("''") << QByteArray("''") << QByteArray("''");
    QTest::newRow("= nicht am Anfang") << QByteArray("a=b") << QByteArray("a=b") << QByteArray("a=b");
    // Only the very first character counts; leading spaces are not skipped.
    QTest::newRow("Leerzeichen vor =") << QByteArray(" =1") << QByteArray(" =1") << QByteArray(" =1");
    // clang-format on
}

// One row: the record index, then the eight fields; the bytes after each text carry no meaning.
// With --roh, no apostrophe is added.
void TstCsvExport::csvFeld()
{
    QFETCH(QByteArray, beschreibung);
    QFETCH(QByteArray, csv);
    QFETCH(QByteArray, roh);
    // Filled with 0xAA instead of the default NUL, so that bytes read past the end of a text would
    // show in the row.
    const TSatz satz = satzAus(satzRoh("Tools", "Editor", beschreibung, '\xAA'));
    const QByteArray rest = ";Linux;1.0;Netz;0,00 \xE2\x82\xAC;01.02.2003\r\n";
    QCOMPARE(csvZeile(satz, 17, false), "17;Tools;Editor;" + csv + rest);
    QCOMPARE(csvZeile(satz, 17, true), "17;Tools;Editor;" + roh + rest);
}

void TstCsvExport::jsonFeld_data()
{
    QTest::addColumn<QByteArray>("beschreibung");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("schlicht") << QByteArray("Texteditor") << QByteArray("\"Texteditor\"");
    QTest::newRow("Umlaute und Euro") << QByteArray("f\xFCr 5 \x80") << QByteArray("\"f\xC3\xBCr 5 \xE2\x82\xAC\"");
    // The five input bytes are quote, C, colon, backslash, quote. Both quotes and the backslash
    // each gain a backslash, and the enclosing quotes come on top.
    QTest::newRow("Anführungszeichen und Rückstrich") << QByteArray("\"C:\\\"") << QByteArray("\"\\\"C:\\\\\\\"\"");
    QTest::newRow("Umbrüche und Tabulator") << QByteArray("a\r\nb\tc") << QByteArray("\"a\\r\\nb\\tc\"");
    // The literal is split because b is a hex digit: "\x01b" would be the single character 0x1B.
    QTest::newRow("Steuerzeichen") << QByteArray("a\x01"
                                                 "b",
                                                 3)
                                   << QByteArray("\"a\\u0001b\"");
    QTest::newRow("Strichpunkt") << QByteArray("a;b") << QByteArray("\"a;b\"");
}

void TstCsvExport::jsonFeld()
{
    QFETCH(QByteArray, beschreibung);
    QFETCH(QByteArray, json);
    const TSatz satz = satzAus(satzRoh("Tools", "Editor", beschreibung, '\xAA'));
    std::string text;
    JsonExport::objekt(satz, 17, false, text);
    // The object brings its own comma and line break in front, none behind. The index is a bare
    // number, while every field, the price included, is a string.
    QCOMPARE(
        QByteArray::fromStdString(text),
        ",\n{\"Index\":17,\"Kategorie\":\"Tools\",\"ProgrammName\":\"Editor\",\"Beschreibung\":" + json
            + ",\"Betriebssystem\":\"Linux\",\"Version\":\"1.0\",\"Quelle\":\"Netz\",\"Preis\":\"0,00 \xE2\x82\xAC\","
              "\"Datum\":\"01.02.2003\"}");
}

void TstCsvExport::ganzeDatei_data()
{
    // The format travels as an int and is cast back to the enumeration in the test.
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("mitGeloeschten");
    QTest::addColumn<QByteArray>("erwartet");

    const QByteArray z0 = "0;Tools;Zip;;Linux;1.0;Netz;0,00 \xE2\x82\xAC;01.02.2003\r\n";
    const QByteArray z1 = "1;~L~;Weg;;Linux;1.0;Netz;0,00 \xE2\x82\xAC;01.02.2003\r\n";
    const QByteArray z2 = "2;Spiele;Schach;;Linux;1.0;Netz;0,00 \xE2\x82\xAC;01.02.2003\r\n";
    // Leaving out the marked record does not renumber the rest: the indices go from 0 to 2.
    QTest::newRow("CSV") << int(Katalogexport::Format::Csv) << false << Kopf + z0 + z2;
    QTest::newRow("CSV mit gelöschten") << int(Katalogexport::Format::Csv) << true << Kopf + z0 + z1 + z2;
    const QByteArray rest = ",\"Betriebssystem\":\"Linux\",\"Version\":\"1.0\",\"Quelle\":\"Netz\",\"Preis\":\"0,00 "
                            "\xE2\x82\xAC\",\"Datum\":\"01.02.2003\"}";
    // clang-format off
    QTest::newRow("JSON") << int(Katalogexport::Format::Json) << false
                          << "[\n{\"Index\":0,\"Kategorie\":\"Tools\",\"ProgrammName\":\"Zip\",\"Beschreibung\":\"\"" + rest
                                 + ",\n{\"Index\":2,\"Kategorie\":\"Spiele\",\"ProgrammName\":\"Schach\",\"Beschreibung\":\"\""
                                 + rest + "\n]\n";
    // clang-format on
}

// Live records in file order under their record index; the marked ones only when asked.
void TstCsvExport::ganzeDatei()
{
    QFETCH(int, format);
    QFETCH(bool, mitGeloeschten);
    QFETCH(QByteArray, erwartet);
    // The category ~L~ marks the middle record as deleted.
    QVERIFY(schreibeDatei(pfad("k.tmd"),
                          satzRoh("Tools", "Zip", "") + satzRoh("~L~", "Weg", "") + satzRoh("Spiele", "Schach", "")));

    // The target is called k.csv for JSON as well: the format comes from the argument, not from
    // the file name.
    Ausgabe aus = Ausgabe::datei(pfad("k.csv"));
    Katalogexport::exportieren(pfad("k.tmd"), Katalogexport::Format(format), mitGeloeschten, aus);
    // Read while aus still exists, so the target must be complete as soon as exportieren returns.
    QCOMPARE(dateiInhalt(pfad("k.csv")), erwartet);
    QCOMPARE(ordnerInhalt(m_ordner->path()), (QStringList{"k.csv", "k.tmd"}));
}

// The target is replaced only by a whole export; a failing write leaves it and nothing beside it.
void TstCsvExport::zielErstBeiErfolgErsetzt()
{
    QVERIFY(schreibeDatei(pfad("k.tmd"), rohSaetze(3)));
    QVERIFY(schreibeDatei(pfad("k.csv"), "alt"));
    {
        // Declared before aus and therefore destroyed after it, so the failing file system is
        // still there while aus is cleaned up.
        FehlerDateisystem fs(FehlerDateisystem::Schreiben, ENOSPC);
        Ausgabe aus = Ausgabe::datei(pfad("k.csv"));
        try {
            Katalogexport::exportieren(pfad("k.tmd"), Katalogexport::Format::Csv, false, aus);
            // Reached only when the export reports no error, which must fail the test.
            QFAIL("kein Fehler");
        } catch (const Fehler &f) {
            // The message names the target, not the catalogue, and gives 112 instead of the value
            // of ENOSPC.
            QCOMPARE(f.text(), pfad("k.csv") + QStringLiteral(": E/A-Fehler 112"));
        }
    }
    QCOMPARE(dateiInhalt(pfad("k.csv")), QByteArray("alt"));
    QCOMPARE(ordnerInhalt(m_ordner->path()), (QStringList{"k.csv", "k.tmd"}));
}

// As in the window, a torn end leaves the whole records readable: they are exported as if the
// fragment were not there, and its size is told to the caller.
void TstCsvExport::restAmEndeBleibtDraussen()
{
    // An intact catalogue with the same two records supplies the expected file, so no row has to
    // be spelled out here.
    QVERIFY(schreibeDatei(pfad("ganz.tmd"), rohSaetze(2)));
    QVERIFY(schreibeDatei(pfad("k.tmd"), rohSaetze(2) + QByteArray(10, 'r')));
    {
        Ausgabe aus = Ausgabe::datei(pfad("ganz.csv"));
        QCOMPARE(Katalogexport::exportieren(pfad("ganz.tmd"), Katalogexport::Format::Csv, false, aus), std::size_t(0));
    }
    {
        Ausgabe aus = Ausgabe::datei(pfad("k.csv"));
        // The return value counts the bytes left over after the last whole record: 10 here, 0 for
        // the intact catalogue above.
        QCOMPARE(Katalogexport::exportieren(pfad("k.tmd"), Katalogexport::Format::Csv, false, aus), std::size_t(10));
    }
    QCOMPARE(dateiInhalt(pfad("k.csv")), dateiInhalt(pfad("ganz.csv")));
    // The header and two records make three line ends. Without this, two equally empty files would
    // pass the comparison above.
    QVERIFY(dateiInhalt(pfad("k.csv")).count("\r\n") == 3);
}

// Provides a main() without a GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TstCsvExport)
#include "tst_csvexport.moc"
