#include "cli/Ausgabe.h"
#include "cli/CsvImport.h"
#include "cli/Katalogexport.h"
#include "cli/Katalogimport.h"
#include "cli/Textumsetzung.h"
#include "store/KatalogDatei.h"
#include "store/Zeichensatz.h"

#include "InjektionsDateisystem.h"
#include "Rohdaten.h"
#include "StoreTestHilfe.h"

#include <QTemporaryDir>
#include <QTest>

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

} // namespace

class TstCsvImport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void tabellenDatei_data();
    void tabellenDatei();
    void abgewieseneZeile_data();
    void abgewieseneZeile();
    void rundreise();
    void neuerKatalog();
    void stueckweise_data();
    void stueckweise();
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
    const QByteArray vorher = rohSaetze(2) + QByteArray(5, 'r');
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

// Export, then import into a catalogue that does not exist yet: every record comes back byte
// for byte, all 256 byte values among its fields.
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
}

// Every file operation of an import of several blocks fails in turn: each failure is reported
// and leaves the catalogue byte for byte as it was, a new one not there at all.
void TstCsvImport::fehlerImAnhang()
{
    const QByteArray vorher = rohSaetze(2) + QByteArray(5, 'r');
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

QTEST_GUILESS_MAIN(TstCsvImport)
#include "tst_csvimport.moc"
