#include "cli/Ausgabe.h"
#include "cli/CsvImport.h"
#include "cli/Datumsersatz.h"
#include "cli/Katalogexport.h"
#include "cli/Katalogimport.h"
#include "cli/Textumsetzung.h"
#include "store/KatalogDatei.h"
#include "store/Zeichensatz.h"

#include "BesitzerDateisystem.h"
#include "InjektionsDateisystem.h"
#include "Rohdaten.h"
#include "StoreTestHilfe.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

using namespace StoreTest;

namespace {

const QDate Heute(2024, 6, 11);

QByteArray alsBytes(const std::vector<TSatz> &saetze)
{
    return QByteArray(reinterpret_cast<const char *>(saetze.data()), qsizetype(saetze.size() * sizeof(TSatz)));
}

// The records of an import of `text` as bytes, or the failure's text.
template <typename Lesen>
QByteArray ergebnis(Lesen &&lesen)
{
    try {
        return alsBytes(lesen());
    } catch (const Fehler &f) {
        return "Fehler: " + f.text().toUtf8();
    }
}

// The text in `kodierung` with its byte order mark, as Qt writes it.
QByteArray kodiert(const QString &text, QStringConverter::Encoding kodierung, bool bom = true)
{
    QStringEncoder encoder(kodierung, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

const std::pair<const char *, QStringConverter::Encoding> Kodierungen[] = {
    {"UTF-16 LE", QStringConverter::Utf16LE},
    {"UTF-16 BE", QStringConverter::Utf16BE},
    {"UTF-32 LE", QStringConverter::Utf32LE},
    {"UTF-32 BE", QStringConverter::Utf32BE},
};

} // namespace

class TstCsvImport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void tabellenDatei_data();
    void tabellenDatei();
    void abgewieseneZeile_data();
    void abgewieseneZeile();
    void kodierungAbgewiesen_data();
    void kodierungAbgewiesen();
    void rundreise();
    void neuerKatalog();
    void quelleDurchFremdeVerknuepfung();
    void quelleOhneNamen();
    void stueckweise_data();
    void stueckweise();
    void datumErsetzt_data();
    void datumErsetzt();
    void fehlerImAnhang();
    void zeichenWieImFenster();

private:
    QString pfad(const QString &name) const { return m_ordner->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_ordner;
};

void TstCsvImport::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
}

void TstCsvImport::tabellenDatei_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArray>("saetze");

    const QByteArray kopf = "Index;Kategorie;ProgrammName;Beschreibung;Betriebssystem;Version;Quelle;Preis;Datum\r\n";
    // As LibreOffice Calc saves a German sheet: byte order mark, ";", quotes only where needed,
    // a break inside a cell as LF.
    // clang-format off
    QTest::newRow("LibreOffice, UTF-8 mit BOM")
        << "\xEF\xBB\xBF" + kopf
               + "0;B\xC3\xBCro;\"Tab;elle \"\"Pro\"\"\";\"Erste Zeile\nzweite Zeile\";Windows;2.1;CD;12,50 \xE2\x82\xAC;01.02.2003\r\n"
                 "7;Spiele;Schach;;Linux;1.0;Netz;0;24.12.2023\r\n"
        << satzVonHand({"B\xFCro", "Tab;elle \"Pro\"", "Erste Zeile\r\nzweite Zeile", "Windows", "2.1", "CD", "12,50 \x80", "01.02.2003"})
               + satzVonHand({"Spiele", "Schach", "", "Linux", "1.0", "Netz", "0", "24.12.2023"});
    // clang-format on
    // As Excel saves "CSV (Trennzeichen-getrennt)": Windows-1252, no byte order mark.
    // clang-format off
    QTest::newRow("Excel, Windows-1252")
        << kopf + "3;\xC4mter;Gr\xFC\xDF" "e;\"Preis \x80\r\nneu\";DOS;1;Diskette;5 \x80;31.12.1999\r\n"
        << satzVonHand({"\xC4mter", "Gr\xFC\xDF" "e", "Preis \x80\r\nneu", "DOS", "1", "Diskette", "5 \x80", "31.12.1999"});
    QTest::newRow("Komma, Spalten vertauscht, ohne Index und Datum")
        << QByteArray("ProgrammName,Kategorie,Notiz,Preis\nZip,Tools,egal,\"1,5\"\n")
        << satzVonHand({"Tools", "Zip", "", "", "", "", "1,5", "11.06.2024"});
    QTest::newRow("Spaltennamen in anderer Schreibung")
        << QByteArray(" kategorie ;PROGRAMMNAME\r\nTools;Zip\r\n") << satzVonHand({"Tools", "Zip", "", "", "", "", "", "11.06.2024"});
    QTest::newRow("Datum nur in der Form TT.MM.JJJJ")
        << QByteArray("ProgrammName;Datum\nA;1.2.2003\nB;2003-02-01\nC;31.02.2020\nD;29.02.2024\n")
        << satzVonHand({"", "A", "", "", "", "", "", "11.06.2024"}) + satzVonHand({"", "B", "", "", "", "", "", "11.06.2024"})
               + satzVonHand({"", "C", "", "", "", "", "", "11.06.2024"}) + satzVonHand({"", "D", "", "", "", "", "", "29.02.2024"});
    // clang-format on
    // clang-format off
    QTest::newRow("leere Zeilen, letzte ohne Zeilenende")
        << QByteArray("ProgrammName;Kategorie\r\n\r\nA;X\r\n;\r\nB;Y") << satzVonHand({"X", "A", "", "", "", "", "", "11.06.2024"})
               + satzVonHand({"Y", "B", "", "", "", "", "", "11.06.2024"});
    // clang-format on
    // clang-format off
    QTest::newRow("nur die Kopfzeile") << kopf << QByteArray();
    QTest::newRow("volle Felder") << "ProgrammName;Beschreibung\n" + QByteArray(30, 'n') + ";" + QByteArray(255, 'b') + "\n"
                                  << satzVonHand({"", QByteArray(30, 'n'), QByteArray(255, 'b'), "", "", "", "", "11.06.2024"});
    QTest::newRow("Umbruch U+2028 in der Beschreibung")
        << QByteArray("ProgrammName;Beschreibung\nA;eins\xE2\x80\xA8zwei\n") << satzVonHand({"", "A", "eins\r\nzwei", "", "", "", "", "11.06.2024"});
    QTest::newRow("Windows-1252 erst nach UTF-8-Umlauten")
        << QByteArray("ProgrammName;Beschreibung\nA;B\xC3\xBCro\nB;Sp\xE4t\n")
        << satzVonHand({"", "A", "B\xC3\xBCro", "", "", "", "", "11.06.2024"}) + satzVonHand({"", "B", "Sp\xE4t", "", "", "", "", "11.06.2024"});
    // clang-format on

    // As a spreadsheet saves "Unicode text" (UTF-16 LE with byte order mark, TAB), and the
    // other byte orders and widths with each separator: a break inside quotes, a character of
    // two UTF-16 units that Windows-1252 holds none of is refused below.
    const QString unicode
        = QStringLiteral("Kategorie#ProgrammName#Beschreibung\r\nB\u00fcro#\"Tab#elle\"#\"eins\r\nzwei\"\r\n"
                         "Spiele#Schach \u20ac#\r\n");
    const QByteArray unicodeSaetze = satzVonHand({"B\xFC"
                                                  "ro",
                                                  "Tab#elle", "eins\r\nzwei", "", "", "", "", "11.06.2024"})
                                     + satzVonHand({"Spiele", "Schach \x80", "", "", "", "", "", "11.06.2024"});
    for (const auto &[name, kodierung] : Kodierungen)
        for (const char trenner : {'\t', ';', ','}) {
            QByteArray saetze = unicodeSaetze;
            saetze.replace('#', trenner);
            QTest::addRow("%s, Trenner %s", name, trenner == '\t' ? "TAB" : QByteArray(1, trenner).constData())
                << kodiert(QString(unicode).replace(u'#', QChar::fromLatin1(trenner)), kodierung) << saetze;
        }
    QTest::newRow("UTF-8, Tabulator") << QByteArray("ProgrammName\tPreis\r\nZip\t1;5\r\n")
                                      << satzVonHand({"", "Zip", "", "", "", "", "1;5", "11.06.2024"});
    // The export's apostrophe before a formula's first character goes again, the user's own
    // apostrophes stay: only one before apostrophes and such a character is taken.
    // clang-format off
    QTest::newRow("Apostroph vor Formelzeichen")
        << QByteArray("Kategorie;ProgrammName;Beschreibung;Betriebssystem;Version;Quelle;Preis\r\n"
                      "'=1+2;'+cmd;\"'\rx\";'\tTab;'-5;'@A1;''=x\r\n"
                      "'abc;'=;'';';'''-;\"'=\"\"a\"\";\";'\r\n")
        << satzVonHand({"=1+2", "+cmd", "\r\nx", "\tTab", "-5", "@A1", "'=x", "11.06.2024"})
               + satzVonHand({"'abc", "=", "''", "'", "''-", "=\"a\";", "'", "11.06.2024"});
    // clang-format on

    // Texts long enough to be read in two parts, the back one on a thread of its own: every
    // line break around the middle stands inside quotes; a quote inside an unquoted field early
    // on makes counting quotes take such breaks for ones between rows; a byte that is not UTF-8
    // stands only in the back part, so the front's UTF-8 umlauts are Windows-1252 too.
    QByteArray umbrochen = "ProgrammName;Beschreibung\r\n";
    QByteArray umbrochenSaetze;
    QByteArray zoll = umbrochen;
    QByteArray zollSaetze;
    QByteArray spaet = umbrochen;
    QByteArray spaetSaetze;
    for (int i = 0; i < 6000; ++i) {
        const QByteArray n = QByteArray::number(i);
        umbrochen += "P" + n + ";\"eins\r\nzwei;\"\"" + n + "\"\"\ndrei\"\r\n";
        umbrochenSaetze
            += satzVonHand({"", "P" + n, "eins\r\nzwei;\"" + n + "\"\r\ndrei", "", "", "", "", "11.06.2024"});
        const QByteArray name = i == 10 ? "5\" Diskette" : "P" + n;
        zoll += name + ";\"eins\r\nzwei\"\r\n";
        zollSaetze += satzVonHand({"", name, "eins\r\nzwei", "", "", "", "", "11.06.2024"});
        const QByteArray text = i == 4500 ? "Sp\xE4t" : "B\xC3\xBCro";
        spaet += "P" + n + ";" + text + "\r\n";
        spaetSaetze += satzVonHand({"", "P" + n, text, "", "", "", "", "11.06.2024"});
    }
    QTest::newRow("zwei Teile, Umbrüche in Anführung um die Mitte") << umbrochen << umbrochenSaetze;
    QTest::newRow("zwei Teile, Anführungszeichen in einem Feld ohne") << zoll << zollSaetze;
    QTest::newRow("zwei Teile, Windows-1252 erst hinten") << spaet << spaetSaetze;
}

// Rows as a German spreadsheet saves them become exactly these records.
void TstCsvImport::tabellenDatei()
{
    QFETCH(QByteArray, csv);
    QFETCH(QByteArray, saetze);
    QCOMPARE(alsBytes(CsvImport::saetze(csv.toStdString(), Heute)), saetze);
}

void TstCsvImport::abgewieseneZeile_data()
{
    QTest::addColumn<QByteArray>("zeilen"); // after the header "Kategorie;ProgrammName;Beschreibung;Version"
    QTest::addColumn<QString>("grund");

    const QByteArray gut = "Tools;Zip;;1.0\r\n";
    QTest::newRow("leerer Name") << gut + "Tools;;Text;1.0\r\n"
                                 << "Zeile 3: Programmname fehlt!";
    QTest::newRow("Kategorie ~L~") << gut + "~L~;Weg;;\r\n"
                                   << "Zeile 3: Kategorie mit ~L~!";
    QTest::newRow("~~~ im Namen") << gut + "Tools;Ab~~~12;;\r\n"
                                  << "Zeile 3: ProgrammName ~~~!";
    QTest::newRow("Name zu lang") << gut + "Tools;" + QByteArray(31, 'n') + ";;\r\n"
                                  << "Zeile 3: ProgrammName zu lang! (31 Zeichen, höchstens 30)";
    QTest::newRow("Version zu lang") << gut + "Tools;Zip;;" + QByteArray(16, '1') + "\r\n"
                                     << "Zeile 3: Version zu lang! (16 Zeichen, höchstens 15)";
    QTest::newRow("Beschreibung zu lang") << gut + "Tools;Zip;" + QByteArray(256, 'b') + ";\r\n"
                                          << "Zeile 3: Beschreibung zu lang! (256 Zeichen, höchstens 255)";
    // A break takes two bytes in the file.
    // clang-format off
    QTest::newRow("Beschreibung mit LF zu lang") << gut + "Tools;Zip;\"" + QByteArray(127, 'b') + "\n" + QByteArray(127, 'b') + "\";\r\n"
                                                 << "Zeile 3: Beschreibung zu lang! (256 Zeichen, höchstens 255)";
    QTest::newRow("Umlaute zählen einfach, zu lang") << gut + "Tools;" + QByteArray("\xC3\xBC").repeated(31) + ";;\r\n"
                                                     << "Zeile 3: ProgrammName zu lang! (31 Zeichen, höchstens 30)";
    QTest::newRow("Zeichen außerhalb Windows-1252") << gut + "Tools;Haken \xE2\x9C\x93;;\r\n"
                                                    << "Zeile 3: Zeichen „✓“ (U+2713) in ProgrammName ist in Windows-1252 nicht darstellbar";
    QTest::newRow("Zeichen außerhalb der Grundebene") << gut + "Tools;Zip;Gut \xF0\x9F\x98\x80;\r\n"
                                                      << "Zeile 3: Zeichen „😀“ (U+1F600) in Beschreibung ist in Windows-1252 nicht darstellbar";
    QTest::newRow("nach einem Umbruch in einer Zelle") << gut + "Tools;Zip;\"eins\r\nzwei\";\r\n;;;\r\nTools;;;\r\n"
                                                       << "Zeile 6: Programmname fehlt!";
    QTest::newRow("die erste von zweien") << gut + "~L~;A;;\r\nTools;;;\r\n" << "Zeile 3: Kategorie mit ~L~!";
    QTest::newRow("zu viele Felder") << gut + "Tools;Zip;;1.0;5\r\n" << "Zeile 3: 5 Felder, die Kopfzeile hat 4 Spalten";
    // clang-format on
    // Two blocks of records are written before the refusal, and cut back.
    // clang-format off
    QTest::newRow("nach zwei Blöcken") << gut.repeated(1300) + "Tools;;Text;1.0\r\n" << "Zeile 1302: Programmname fehlt!";
    QTest::newRow("nach zwei Blöcken, kein UTF-8") << gut.repeated(1300) + "Tools;Gr\xFC\xDF" "e\x80;;\r\nTools;" + QByteArray(31, 'n') + ";;\r\n"
                                                  << "Zeile 1303: ProgrammName zu lang! (31 Zeichen, höchstens 30)";
    QTest::newRow("offenes Anführungszeichen") << gut + "Tools;\"Zip;;1.0\r\n" << "Zeile 3: Anführungszeichen nicht geschlossen";
    // clang-format on
    // Long enough to be read in two parts: the row refused in the back part; the first of two,
    // one in each part; past a piece of the source, every row two lines long.
    // clang-format off
    QTest::newRow("zwei Teile, hinten") << gut.repeated(6000) + "Tools;;Text;1.0\r\n" + gut.repeated(2000)
                                        << "Zeile 6002: Programmname fehlt!";
    QTest::newRow("zwei Teile, vorne und hinten") << gut.repeated(2000) + "~L~;A;;\r\n" + gut.repeated(4000) + "Tools;;;\r\n" + gut.repeated(2000)
                                                  << "Zeile 2002: Kategorie mit ~L~!";
    QTest::newRow("zwei Teile, hinten offenes Anführungszeichen") << gut.repeated(6000) + "Tools;\"Zip;;1.0\r\n" + gut.repeated(2000)
                                                                  << "Zeile 6002: Anführungszeichen nicht geschlossen";
    QTest::newRow("nach einem Stück der Quelle") << QByteArray("Tools;Zip;\"eins\r\nzwei\";1.0\r\n").repeated(50000) + "Tools;;;\r\n"
                                                 << "Zeile 100002: Programmname fehlt!";
    // clang-format on
}

// A refused row fails the whole import and names itself; the catalogue stays byte for byte.
void TstCsvImport::abgewieseneZeile()
{
    QFETCH(QByteArray, zeilen);
    QFETCH(QString, grund);
    const QByteArray vorher = rohSaetze(2) + rest(5);
    QVERIFY(schreibeDatei(pfad("k.tmd"), vorher));
    QVERIFY(schreibeDatei(pfad("neu.csv"), "Kategorie;ProgrammName;Beschreibung;Version\r\n" + zeilen));
    try {
        (void)Katalogimport::importieren(pfad("k.tmd"), pfad("neu.csv"), Heute);
        QFAIL("keine Zeile abgewiesen");
    } catch (const Fehler &f) {
        QCOMPARE(f.text(),
                 pfad("neu.csv") + QStringLiteral(", ") + mitSchlusspunkt(grund) + QStringLiteral(" Nichts angehängt"));
    }
    QCOMPARE(dateiInhalt(pfad("k.tmd")), vorher);
    QCOMPARE(ordnerInhalt(m_ordner->path()), (QStringList{"k.tmd", "neu.csv"}));
}

void TstCsvImport::kodierungAbgewiesen_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("grund");

    const QString kopf = QStringLiteral("Kategorie\tProgrammName\r\nTools\t\"Zip\r\nneu\"\r\n");
    const QByteArray le = kodiert(kopf, QStringConverter::Utf16LE);
    const QByteArray be = kodiert(kopf, QStringConverter::Utf16BE);
    // clang-format off
    QTest::newRow("UTF-16, Zeichen außerhalb Windows-1252") << kodiert(kopf + QStringLiteral("Tools\tGut \U0001F600\r\n"), QStringConverter::Utf16LE)
                                                            << "Zeile 4: Zeichen „😀“ (U+1F600) in ProgrammName ist in Windows-1252 nicht darstellbar";
    QTest::newRow("UTF-16, erste Hälfte allein") << le + QByteArray("T\0\t\0\x3D\xD8x\0\r\0\n\0", 12)
                                                 << "Zeile 4: Die Datei ist kein gültiges UTF-16 (Surrogat U+D83D ohne zweite Hälfte)";
    QTest::newRow("UTF-16, erste Hälfte am Ende") << le + QByteArray("T\0\t\0\r\0\x3D\xD8", 8)
                                                  << "Zeile 5: Die Datei ist kein gültiges UTF-16 (Surrogat U+D83D ohne zweite Hälfte)";
    QTest::newRow("UTF-16 BE, zweite Hälfte allein") << be + QByteArray("\0T\0\t\xDE\0", 6)
                                                     << "Zeile 4: Die Datei ist kein gültiges UTF-16 (Surrogat U+DE00 ohne erste Hälfte)";
    QTest::newRow("UTF-16, ungerade Länge") << le + QByteArray("T\0\t", 3)
                                            << "Zeile 4: Die Datei endet mitten in einem UTF-16-Zeichen";
    QTest::newRow("UTF-32, kein Zeichen") << kodiert(kopf, QStringConverter::Utf32LE) + QByteArray("T\0\0\0\0\0\x11\0", 8)
                                          << "Zeile 4: Die Datei ist kein gültiges UTF-32 (0x110000 ist kein Zeichen)";
    QTest::newRow("UTF-32 BE, Surrogat") << kodiert(kopf, QStringConverter::Utf32BE) + QByteArray("\0\0\xD8\0", 4)
                                         << "Zeile 4: Die Datei ist kein gültiges UTF-32 (0xD800 ist kein Zeichen)";
    QTest::newRow("UTF-16, vorher eine abgewiesene Zeile") << le + kodiert(QStringLiteral("Tools\t\r\n"), QStringConverter::Utf16LE, false) + QByteArray("x\0\x3D\xD8", 4)
                                                           << "Zeile 4: Programmname fehlt!";
    QTest::newRow("UTF-16 ohne BOM") << kodiert(kopf, QStringConverter::Utf16LE, false)
                                     << "Zeile 1: Die Datei ist UTF-16 ohne Byte-Order-Mark; bitte als UTF-8 oder mit Byte-Order-Mark speichern";
    QTest::newRow("UTF-16 BE ohne BOM") << kodiert(kopf, QStringConverter::Utf16BE, false)
                                        << "Zeile 1: Die Datei ist UTF-16 ohne Byte-Order-Mark; bitte als UTF-8 oder mit Byte-Order-Mark speichern";
    QTest::newRow("UTF-32 ohne BOM") << kodiert(kopf, QStringConverter::Utf32LE, false)
                                     << "Zeile 1: Die Datei ist UTF-32 ohne Byte-Order-Mark; bitte als UTF-8 oder mit Byte-Order-Mark speichern";
    QTest::newRow("Nullbytes in der Kopfzeile") << QByteArray("ProgrammName\0\0;Kategorie\r\n", 26)
                                                << "Zeile 1: Die Kopfzeile enthält Nullbytes: die Datei ist wohl UTF-16 oder UTF-32 ohne "
                                                   "Byte-Order-Mark; bitte als UTF-8 oder mit Byte-Order-Mark speichern";
    // clang-format on
    // Past the middle of a text read in two parts.
    QString lang = kopf;
    for (int i = 0; i < 6000; ++i)
        lang += QStringLiteral("Tools\tP%1\r\n").arg(i);
    QTest::newRow("zwei Teile, erste Hälfte allein hinten")
        << kodiert(lang, QStringConverter::Utf16LE) + QByteArray("\x3D\xD8\r\0\n\0", 6) + le.mid(2)
        << "Zeile 6004: Die Datei ist kein gültiges UTF-16 (Surrogat U+D83D ohne zweite Hälfte)";
}

// A text whose encoding fails names the fault and its line, read whole or in pieces; the rows
// before the fault are read as usual.
void TstCsvImport::kodierungAbgewiesen()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, grund);
    QVERIFY(schreibeDatei(pfad("q.csv"), csv));
    QCOMPARE(ergebnis([&] { return CsvImport::saetze(csv.toStdString(), Heute); }), "Fehler: " + grund.toUtf8());
    for (const std::size_t stueck : {std::size_t(1), std::size_t(3), Quelltext::Stueck})
        QCOMPARE(ergebnis([&] { return CsvImport(Quelltext::datei(pfad("q.csv"), stueck), Heute).alleLesen(); }),
                 "Fehler: " + grund.toUtf8());
}

// Export, then import into a catalogue that does not exist yet: every record comes back byte
// for byte, all 256 byte values among its fields and each as a field's first byte.
void TstCsvImport::rundreise()
{
    QByteArray alle;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            alle += char(b);
    QList<QByteArray> saetze = {
        satzVonHand({"B\xFCro", "Tab;elle \"Pro\"", "Erste Zeile\r\nzweite; \"dritte\"\r\n", "Win", "2.1", "CD",
                     "12,50 \x80", "01.02.2003"}),
        satzVonHand({QByteArray(30, 'k'), QByteArray(30, 'n'), QByteArray(255, 'b'), QByteArray(30, 'o'),
                     QByteArray(15, 'v'), QByteArray(30, 'q'), QByteArray(15, 'p'), "31.12.1999"}),
        satzVonHand({"~L~", "Weg", "", "", "", "", "", "01.01.2000"}),
        satzVonHand({"", "x", "", "", "", "", "", "29.02.2024"}),
    };
    for (int i = 0; i < alle.size(); i += 30)
        saetze << satzVonHand({"Bytes", alle.mid(i, 30), alle.mid(i, 255), alle.mid(i + 1, 30), alle.mid(i + 2, 15),
                               "\r\n\r", "\n;\"", "01.02.2003"});
    // Every byte first in a field, alone, after one apostrophe and after two: the apostrophe the
    // export puts before a formula's first character is taken again, and only that one.
    for (int b = 1; b < 256; ++b) {
        const QByteArray c(1, char(b));
        saetze << satzVonHand({"Erstes", "B" + QByteArray::number(b), b == '\r' || b == '\n' ? "" : c + "z", c + "x", c,
                               "'" + c, "''" + c + "'", "01.02.2003"});
    }
    QByteArray katalog;
    QByteArray lebend;
    for (const QByteArray &s : saetze) {
        katalog += s;
        if (!s.startsWith("\x03~L~"))
            lebend += s;
    }
    QVERIFY(schreibeDatei(pfad("alt.tmd"), katalog));

    Ausgabe aus = Ausgabe::datei(pfad("alt.csv"));
    Katalogexport::exportieren(pfad("alt.tmd"), Katalogexport::Format::Csv, false, aus);
    QCOMPARE(Katalogimport::importieren(pfad("neu.tmd"), pfad("alt.csv"), Heute).angehaengt,
             std::uint64_t(lebend.size() / Satz));
    QCOMPARE(dateiInhalt(pfad("neu.tmd")), lebend);
}

// DATEI is created when missing; a refused import leaves no file behind.
void TstCsvImport::neuerKatalog()
{
    QVERIFY(schreibeDatei(pfad("gut.csv"), "ProgrammName\r\nZip\r\n"));
    QVERIFY(schreibeDatei(pfad("schlecht.csv"), "ProgrammName\r\nZip\r\nA~~~B\r\n"));
    QVERIFY_THROWS_EXCEPTION(Fehler, Katalogimport::importieren(pfad("k.tmd"), pfad("schlecht.csv"), Heute));
    QVERIFY(!QFile::exists(pfad("k.tmd")));
    QCOMPARE(Katalogimport::importieren(pfad("k.tmd"), pfad("gut.csv"), Heute).angehaengt, std::uint64_t(1));
    QCOMPARE(dateiInhalt(pfad("k.tmd")), satzVonHand({"", "Zip", "", "", "", "", "", "11.06.2024"}));
}

// A file read a few bytes at a time gives what the text gives read whole: rows, fields, breaks,
// quotes and UTF-8 sequences cut by the end of a piece, a refused row's line, and a text found
// not to be UTF-8 only in a later piece.
void TstCsvImport::stueckweise_data()
{
    QTest::addColumn<QByteArray>("csv");

    QByteArray viele = "ProgrammName;Beschreibung\r\n";
    for (int i = 0; i < 40; ++i)
        viele += "P" + QByteArray::number(i) + ";\"B\xC3\xBCro \"\"" + QByteArray::number(i) + "\"\"\r\nzwei\"\r\n";
    // clang-format off
    QTest::newRow("Anführung, Umbrüche, UTF-8") << viele;
    QTest::newRow("mit BOM") << "\xEF\xBB\xBFKategorie;ProgrammName\r\nB\xC3\xBCro;\xE2\x82\xAC-Rechner\r\n" + viele.mid(26);
    QTest::newRow("nur CR") << QByteArray("ProgrammName\rAlpha\rBeta\r\rGamma\r");
    QTest::newRow("nur LF, ohne letzten Umbruch") << QByteArray("ProgrammName,Version\nAlpha,1\nBeta,\"2,5\"");
    QTest::newRow("lange unbekannte Spalte") << "Notiz;ProgrammName\r\n" + QByteArray(300, 'x') + ";Zip\r\n";
    QTest::newRow("Windows-1252 erst spät") << viele + "Sp\xE4t;\xC4pfel\r\n";
    QTest::newRow("abgewiesen") << viele + "A~~~B;x\r\n" + viele.mid(26);
    QTest::newRow("nicht darstellbar, danach UTF-8") << viele + "\xC5\x91;x\r\n" + viele.mid(26);
    QTest::newRow("abgewiesen, danach kein UTF-8") << viele + ";leer\r\n" + viele.mid(26) + "\xE4\r\n";
    QTest::newRow("Anführung nicht geschlossen") << viele + "Offen;\"ab\r\ncd\r\n";
    // Code units and byte order marks cut by the end of a piece.
    const QString vieleText = QString::fromUtf8(viele).replace(u';', u'\t') + QStringLiteral("\U0001F600;x\r\n");
    QTest::newRow("UTF-16 LE, Tabulator") << kodiert(vieleText, QStringConverter::Utf16LE);
    QTest::newRow("UTF-32 BE") << kodiert(QString::fromUtf8(viele), QStringConverter::Utf32BE);
    QTest::newRow("UTF-16 BE, Surrogat allein") << kodiert(QString::fromUtf8(viele), QStringConverter::Utf16BE) + QByteArray("\xD8\x3D\0x", 4) + kodiert(QString::fromUtf8(viele), QStringConverter::Utf16BE, false);
    // Whole, long enough to be read in two parts.
    const QByteArray lang = viele + viele.mid(26).repeated(60);
    QTest::newRow("zwei Teile, Windows-1252 hinten") << lang + "Sp\xE4t;\xC4pfel\r\n" + viele.mid(26);
    QTest::newRow("zwei Teile, hinten abgewiesen") << lang + "A~~~B;x\r\n" + viele.mid(26);
    // clang-format on
}

void TstCsvImport::stueckweise()
{
    QFETCH(QByteArray, csv);
    QVERIFY(schreibeDatei(pfad("q.csv"), csv));
    const QByteArray ganz = ergebnis([&] { return CsvImport::saetze(csv.toStdString(), Heute); });
    for (const std::size_t stueck : {1, 2, 3, 5, 8, 13, 64}) {
        const QByteArray teile
            = ergebnis([&] { return CsvImport(Quelltext::datei(pfad("q.csv"), stueck), Heute).alleLesen(); });
        QVERIFY2(teile == ganz,
                 qPrintable(QStringLiteral("%1 Bytes: %2").arg(stueck).arg(QString::fromUtf8(teile.left(200)))));
    }
    // Where no thread can start, the back part is read where it is handed over.
    const StoreTest::OhneFaeden ohne;
    QCOMPARE(ergebnis([&] { return CsvImport::saetze(csv.toStdString(), Heute); }), ganz);
}

void TstCsvImport::datumErsetzt_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("meldungen");

    const QString ungueltig = QStringLiteral("Zeile %1: Datum »%2« ungültig, heutiges Datum eingesetzt");
    // clang-format off
    QTest::newRow("ungültig, leer, gültig") << QByteArray("ProgrammName;Datum\r\nA;31.02.2026\r\nB;\r\nC;01.02.2003\r\nD;gestern\r\nE; \r\n")
                                            << QStringList{ungueltig.arg(2).arg("31.02.2026"), ungueltig.arg(5).arg("gestern"), ungueltig.arg(6).arg(" ")};
    QTest::newRow("ohne Spalte Datum") << QByteArray("ProgrammName\r\nA\r\n") << QStringList{};
    QTest::newRow("nach einem Umbruch in einer Zelle, Umbruch im Datum") << QByteArray("ProgrammName;Datum\r\n\"A\r\nB\";\"1.2.\n2003\"\r\n")
                                                                         << QStringList{ungueltig.arg(2).arg("1.2. 2003")};
    QTest::newRow("langes Datum gekürzt") << "ProgrammName;Datum\r\nA;" + QByteArray(50, '9') + "\r\n"
                                          << QStringList{ungueltig.arg(2).arg(QString(40, u'9') + QChar(0x2026))};
    // Read again as Windows-1252 after the first pass told line 2: told once.
    QTest::newRow("Windows-1252 erst spät") << QByteArray("ProgrammName;Datum\r\nA;morgen\r\nB\xE4;\xE4\r\n")
                                            << QStringList{ungueltig.arg(2).arg("morgen"), ungueltig.arg(3).arg("ä")};
    // clang-format on
    // Long enough to be read in two parts: the back part's dates are told in order, with their
    // lines, when its records are taken.
    QByteArray lang = "ProgrammName;Datum\r\n";
    QStringList langMeldungen;
    for (int i = 0; i < 6000; ++i) {
        const bool falsch = i % 1400 == 3;
        lang += "P" + QByteArray::number(i) + (falsch ? ";32.01.2001\r\n" : ";01.01.2001\r\n");
        if (falsch)
            langMeldungen << ungueltig.arg(i + 2).arg("32.01.2001");
    }
    QTest::newRow("zwei Teile") << lang << langMeldungen;
}

// Each row whose Datum is not a date becomes a notice naming its line and text, read whole or in
// pieces; an empty or missing Datum is none.
void TstCsvImport::datumErsetzt()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, meldungen);
    QVERIFY(schreibeDatei(pfad("q.csv"), csv));
    for (const std::size_t stueck : {std::size_t(0), std::size_t(1), std::size_t(7), Quelltext::Stueck}) {
        QStringList erhalten;
        Datumsersatz ersatz([&](const QString &m) { erhalten << m; });
        if (stueck == 0)
            CsvImport::saetze(csv.toStdString(), Heute);
        else
            CsvImport(Quelltext::datei(pfad("q.csv"), stueck), Heute).alleLesen();
        QCOMPARE(erhalten, meldungen);
        QCOMPARE(ersatz.anzahl(), std::size_t(meldungen.size()));
    }
}

// Every file operation of an import of several blocks fails in turn: each failure is reported
// and leaves the catalogue byte for byte as it was, a new one not there at all.
void TstCsvImport::fehlerImAnhang()
{
    const QByteArray vorher = rohSaetze(2) + rest(5);
    QByteArray zeilen = "ProgrammName;Beschreibung\r\n";
    QByteArray danach = vorher.left(2 * Satz);
    for (int i = 0; i < 1300; ++i) {
        zeilen += "P" + QByteArray::number(i) + ";\"B\xC3\xBCro\n" + QByteArray::number(i) + "\"\r\n";
        danach += satzVonHand(
            {"", "P" + QByteArray::number(i), "B\xFCro\r\n" + QByteArray::number(i), "", "", "", "", "11.06.2024"});
    }
    QVERIFY(schreibeDatei(pfad("neu.csv"), zeilen));
    for (const bool neu : {false, true}) {
        for (int k = 1;; ++k) {
            QFile::remove(pfad("k.tmd"));
            if (!neu)
                QVERIFY(schreibeDatei(pfad("k.tmd"), vorher));
            bool erreicht = false;
            bool fehlschlag = false;
            {
                InjektionsDateisystem fs;
                fs.scheitereBei(k, EIO);
                try {
                    (void)Katalogimport::importieren(pfad("k.tmd"), pfad("neu.csv"), Heute);
                } catch (const Fehler &) {
                    fehlschlag = true;
                }
                erreicht = fs.erreicht();
            }
            const QString wo = QStringLiteral("operation %1, %2").arg(k).arg(neu ? "neu" : "vorhanden");
            if (!erreicht) {
                QVERIFY2(!fehlschlag, qPrintable(wo));
                QCOMPARE(dateiInhalt(pfad("k.tmd")), neu ? danach.mid(2 * Satz) : danach);
                break;
            }
            if (!fehlschlag)
                QCOMPARE(dateiInhalt(pfad("k.tmd")), neu ? danach.mid(2 * Satz) : danach);
            else if (neu)
                QVERIFY2(!QFile::exists(pfad("k.tmd")), qPrintable(wo));
            else
                QVERIFY2(dateiInhalt(pfad("k.tmd")) == vorher, qPrintable(wo));
        }
    }
}

// Every character of the Basic Multilingual Plane is taken exactly when the window's editor
// takes it, as the byte the window's codec gives it.
void TstCsvImport::zeichenWieImFenster()
{
    int angenommen = 0;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString text{QChar(char16_t(c))};
        const QByteArray utf8 = text.toUtf8();
        std::string bytes;
        char32_t fehlt = 0;
        const auto ergebnis = Textumsetzung::ausUtf8(utf8.toStdString(), bytes, fehlt);
        const bool speicherbar = Zeichensatz::speicherbar(text);
        QVERIFY2((ergebnis == Textumsetzung::Ergebnis::Gut) == speicherbar, qPrintable(QString::number(uint(c), 16)));
        if (speicherbar) {
            QCOMPARE(bytes, Zeichensatz::kodieren(text));
            ++angenommen;
        } else {
            QCOMPARE(uint(fehlt), uint(c));
        }
    }
    QCOMPARE(angenommen, 255); // every byte but NUL, which the loop leaves out
}

// A source reached through another user's link in a shared folder is not read.
void TstCsvImport::quelleDurchFremdeVerknuepfung()
{
    QVERIFY(schreibeDatei(pfad("k.tmd"), rohSaetze(2)));
    QVERIFY(schreibeDatei(pfad("neu.csv"), "ProgrammName\r\nZip\r\n"));
    QVERIFY(QDir(m_ordner->path()).mkdir(QStringLiteral("tmp")));
    QVERIFY(QFile::link(pfad("neu.csv"), pfad("tmp/q.csv")));
    BesitzerDateisystem fs;
    fs.ordner(pfad("tmp"), 01777, 0);
    fs.verknuepfungVon(pfad("tmp/q.csv"), 4321);
    try {
        (void)Katalogimport::importieren(pfad("k.tmd"), pfad("tmp/q.csv"), Heute);
        QFAIL("importiert");
    } catch (const Fehler &f) {
        QCOMPARE(f.text(), pfad("tmp/q.csv") + QStringLiteral(": Dateizugriff verweigert"));
    }
    QCOMPARE(dateiInhalt(pfad("k.tmd")), rohSaetze(2));
    fs.verknuepfungVon(pfad("tmp/q.csv"), 1000); // the user's own
    QCOMPARE(Katalogimport::importieren(pfad("k.tmd"), pfad("tmp/q.csv"), Heute).angehaengt, std::uint64_t(1));
}

// A source reached through a link whose text names no path, as /proc/self/fd/N of an unnamed
// file (a shell's here-document, a deleted file still open) is: read through the kernel.
void TstCsvImport::quelleOhneNamen()
{
    QVERIFY(schreibeDatei(pfad("k.tmd"), rohSaetze(2)));
    const int fd = ::memfd_create("quelle", MFD_CLOEXEC);
    QVERIFY(fd >= 0);
    const QByteArray csv("ProgrammName\r\nZip\r\n");
    QCOMPARE(::write(fd, csv.constData(), std::size_t(csv.size())), ssize_t(csv.size()));
    const QString quelle = QStringLiteral("/proc/self/fd/%1").arg(fd);
    const auto ergebnis = Katalogimport::importieren(pfad("k.tmd"), quelle, Heute);
    ::close(fd);
    QCOMPARE(ergebnis.angehaengt, std::uint64_t(1));
    QCOMPARE(dateiInhalt(pfad("k.tmd")).size(), 3 * Satz);
}

QTEST_GUILESS_MAIN(TstCsvImport)
#include "tst_csvimport.moc"
