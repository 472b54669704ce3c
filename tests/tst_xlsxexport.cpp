/*
 * Exports small hand-built catalogues to xlsx with Katalogexport and checks the cells found in the
 * result. Each test builds its catalogue as raw bytes and hands it to exportiertLesen, which
 * writes it to a temporary folder, runs the export and returns the JSON that a Python script
 * prints about the workbook. In that JSON "zellen" maps a cell name such as "C2" to an array of
 * kind, value and, for dates, number format. One test follows a single field's text through the
 * export, the other checks rows, headings, indices and dates of a whole sheet.
 */
#include "cli/Ausgabe.h"
#include "cli/Katalogexport.h"

#include "Rohdaten.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

// The workbook is read back by a reader of its own that knows only the file format, not this
// program: the cells it finds must be the catalogue's texts, unchanged.
namespace {

// Puts `bytes` in place of one field of an otherwise ordinary record; `feld` must be 0 to 7, in
// the order of the list below.
QByteArray satzMit(int feld, const QByteArray &bytes)
{
    QList<QByteArray> felder{"Tools", "Alpha", "", "Linux", "1.0", "Netz", "0", "01.02.2003"};
    felder[feld] = bytes;
    return satzVonHand(felder, 'x'); // unused room not zero, so no cell can take it for an end
}

QString ausWindows1252(const QByteArray &bytes)
{
    // Qt may be built without a Windows-1252 codec. Latin-1 then stands in, which differs only for
    // the bytes 0x80 to 0x9F.
    auto decoder = QStringDecoder(QStringDecoder::Latin1);
    if (auto windows = QStringDecoder("Windows-1252"); windows.isValid())
        decoder = std::move(windows);
    return decoder.decode(bytes);
}

QByteArray alleBytes()
{
    QByteArray bytes;
    // The counter is an int because a char could never exceed 0xFF and the loop would not end.
    // Byte 0 is left out here and has its own row, "NUL".
    for (int b = 0x01; b <= 0xFF; ++b)
        bytes.append(char(b));
    return bytes;
}

} // namespace

class TstXlsxExport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void zelleBehaeltText_data();
    void zelleBehaeltText();
    void blattAufbau_data();
    void blattAufbau();

private:
    // `fragment`: the size of a torn end the export left out.
    QJsonObject exportiertLesen(const QByteArray &katalog, bool mitGeloeschten, std::size_t *fragment = nullptr);
    std::unique_ptr<QTemporaryDir> m_ordner;
};

// Qt Test calls this before every data row, so each export starts in an empty folder; replacing
// the pointer deletes the previous one.
void TstXlsxExport::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
}

QJsonObject TstXlsxExport::exportiertLesen(const QByteArray &katalog, bool mitGeloeschten, std::size_t *fragment)
{
    const QString quelle = m_ordner->filePath(QStringLiteral("k.tmd"));
    const QString ziel = m_ordner->filePath(QStringLiteral("k.xlsx"));
    QFile datei(quelle);
    // QVERIFY returns without a value and so cannot be used in a function that returns an object;
    // qFatal ends the whole test program instead.
    if (!datei.open(QIODevice::WriteOnly) || datei.write(katalog) != katalog.size())
        qFatal("cannot write fixture");
    datei.close();
    Ausgabe aus = Ausgabe::datei(ziel);
    const std::size_t rest = Katalogexport::exportieren(quelle, Katalogexport::Format::Xlsx, mitGeloeschten, aus);
    if (fragment)
        *fragment = rest;
    QProcess leser;
    leser.start(QStringLiteral("/usr/bin/python3"), {QFINDTESTDATA("xlsxlesen.py"), ziel});
    if (!leser.waitForFinished(60000) || leser.exitCode() != 0)
        qFatal("reader failed: %s", leser.readAllStandardError().constData());
    // Output that is not a JSON object becomes an empty object, so the failure shows up in the
    // caller's comparisons.
    return QJsonDocument::fromJson(leser.readAllStandardOutput()).object();
}

void TstXlsxExport::zelleBehaeltText_data()
{
    QTest::addColumn<int>("feld");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("Version, keine Zahl") << 4 << QByteArray("1.0") << QStringLiteral("1.0");
    QTest::newRow("führende Null") << 4 << QByteArray("007") << QStringLiteral("007");
    QTest::newRow("Preis mit Euro") << 6 << QByteArray("12,50 \x80") << QStringLiteral("12,50 €");
    QTest::newRow("Datum bleibt Text") << 7 << QByteArray("01.02.2003") << QStringLiteral("01.02.2003");
    QTest::newRow("Formel") << 5 << QByteArray("=HYPERLINK(\"x\")") << QStringLiteral("=HYPERLINK(\"x\")");
    QTest::newRow("Umlaute") << 1 << QByteArray("\xC4tna \xDF") << QStringLiteral("Ätna ß");
    // The space after \x01 ends the escape: without it the "b" would be read as another hex digit.
    QTest::newRow("Steuerzeichen") << 2 << QByteArray("a\x01 b\tc\r\nd") << QStringLiteral("a\u0001 b\tc\r\nd");
    // The xlsx format writes special characters as _xHHHH_, so text that merely looks like that
    // must be escaped itself, or "_x0041_" would come back as "A".
    QTest::newRow("Muster eines Zeichencodes")
        << 2 << QByteArray("_x0041_ und _x00e4_") << QStringLiteral("_x0041_ und _x00e4_");
    // The length 3 is given because the constructor would otherwise stop at the NUL.
    QTest::newRow("NUL") << 2 << QByteArray("a\0b", 3) << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    QTest::newRow("alle Bytewerte") << 2 << alleBytes() << ausWindows1252(alleBytes());
    QTest::newRow("XML-Zeichen") << 2 << QByteArray("<a href=\"&amp;\">'") << QStringLiteral("<a href=\"&amp;\">'");
}

void TstXlsxExport::zelleBehaeltText()
{
    QFETCH(int, feld);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QJsonObject zellen = exportiertLesen(satzMit(feld, bytes), false)[QStringLiteral("zellen")].toObject();
    // Column A holds the index and row 1 the headings, so field 0 is in B2 and field 4, the
    // version, in F2.
    const QString spalte = QChar(u'B' + feld) + QStringLiteral("2");
    const QJsonArray zelle = zellen[spalte].toArray();
    // The kind matters as much as the value: "007" stored as a number would lose its zeros, and a
    // formula would be calculated.
    QCOMPARE(zelle.at(0).toString(), QStringLiteral("text"));
    QCOMPARE(zelle.at(1).toString(), text);
}

void TstXlsxExport::blattAufbau_data()
{
    QTest::addColumn<bool>("mitGeloeschten");
    QTest::addColumn<QStringList>("namen"); // column C, row by row
    QTest::addColumn<QList<int>>("indizes");
    QTest::addColumn<QByteArray>("rest"); // a torn end after the records
    const QByteArray rest = satzVonHand({"Tools", "Delta", "", "", "", "", "", "01.02.2003"}).left(100);
    QTest::newRow("ohne gelöschte") << false << QStringList{"Alpha", "Gamma"} << QList<int>{0, 2} << QByteArray();
    QTest::newRow("mit gelöschten") << true << QStringList{"Alpha", "Beta", "Gamma"} << QList<int>{0, 1, 2}
                                    << QByteArray();
    // The whole records only: the fragment is no row, the command tells of it.
    QTest::newRow("Rest am Ende") << false << QStringList{"Alpha", "Gamma"} << QList<int>{0, 2} << rest;
}

void TstXlsxExport::blattAufbau()
{
    QFETCH(bool, mitGeloeschten);
    QFETCH(QStringList, namen);
    QFETCH(QList<int>, indizes);
    QFETCH(QByteArray, rest);
    // The middle record counts as deleted through its category "~L~"; the last has a date that
    // does not exist.
    const QByteArray katalog = satzVonHand({"Tools", "Alpha", "", "", "", "", "", "01.02.2003"})
                               + satzVonHand({"~L~", "Beta", "", "", "", "", "", "01.02.2003"})
                               + satzVonHand({"Spiele", "Gamma", "", "", "", "", "", "31.02.2026"}) + rest;
    std::size_t fragment = 0;
    const QJsonObject blatt = exportiertLesen(katalog, mitGeloeschten, &fragment);
    // 0 for the rows without a torn end, 100 for "Rest am Ende".
    QCOMPARE(fragment, std::size_t(rest.size()));
    const QJsonObject zellen = blatt[QStringLiteral("zellen")].toObject();
    QCOMPARE(blatt[QStringLiteral("fixiert")].toInt(), 1);

    const QStringList kopf{"Index",   "Kategorie", "ProgrammName", "Beschreibung", "Betriebssystem",
                           "Version", "Quelle",    "Preis",        "Datum",        "Datum (Datum)"};
    for (int s = 0; s < kopf.size(); ++s)
        QCOMPARE(zellen[QChar(u'A' + s) + QStringLiteral("1")].toArray().at(1).toString(), kopf[s]);

    for (int z = 0; z < namen.size(); ++z) {
        const QString zeile = QString::number(z + 2);
        QCOMPARE(zellen[QStringLiteral("C") + zeile].toArray().at(1).toString(), namen[z]);
        // The index is the record's position in the catalogue, not in the sheet: Gamma keeps 2
        // whether Beta is exported before it or not.
        const QJsonArray index = zellen[QStringLiteral("A") + zeile].toArray();
        QCOMPARE(index.at(0).toString(), QStringLiteral("zahl"));
        QCOMPARE(index.at(1).toDouble(), double(indizes[z]));
    }
    // The row after the last name must be empty, which catches a deleted record or the fragment
    // exported by mistake: with two names, C4.
    QVERIFY(!zellen.contains(QStringLiteral("C") + QString::number(namen.size() + 2)));

    // A real date next to a valid one (days since 30.12.1899, as spreadsheets count); none
    // beside one that is no day of the calendar.
    const QJsonArray datum = zellen[QStringLiteral("J2")].toArray();
    QCOMPARE(datum.at(0).toString(), QStringLiteral("zahl"));
    // Alpha is always in row 2; its 01.02.2003 is day 37653.
    QCOMPARE(datum.at(1).toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2003, 2, 1))));
    QCOMPARE(datum.at(2).toString(), QStringLiteral("dd.mm.yyyy"));
    const QString letzte = QString::number(namen.size() + 1);
    QCOMPARE(zellen[QStringLiteral("I") + letzte].toArray().at(1).toString(), QStringLiteral("31.02.2026"));
    QVERIFY(!zellen.contains(QStringLiteral("J") + letzte));
}

QTEST_GUILESS_MAIN(TstXlsxExport)
#include "tst_xlsxexport.moc"
