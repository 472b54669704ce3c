/*
 * Runs the program named by the TLM_KATALOG macro as a child process and compares its output, its
 * exit code and the files it leaves with tables of expected results. A new temporary folder is
 * laid out before each row, so rows are independent and may change the files. Small builders give
 * the bytes of the input catalogue and the text the program should print for it, so both sides of
 * a comparison come from the same records. Two of the tables write the folder as "@", which the
 * test functions replace once the folder exists.
 */
#include "StoreTestHilfe.h"

#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>

using namespace StoreTest;

// The built program as a user runs it: output, failure texts and exit codes.
class TstTlmKatalog : public QObject {
    Q_OBJECT

private slots:
    void init();
    // Qt Test pairs a test slot with the one of the same name plus _data: that one fills the table
    // once, then init() and the test run for each row. QFETCH reads the columns by name, so name
    // and type must agree in both places.
    void aufruf_data();
    void aufruf();
    void berichtGeschrieben_data();
    void berichtGeschrieben();
    void nurLesbar_data();
    void nurLesbar();
    void abgerissenesEnde_data();
    void abgerissenesEnde();

private:
    // Owns the folder of the current row. Assigning a new one deletes the old folder with its
    // files; the last one goes with the test object.
    std::unique_ptr<QTemporaryDir> m_ordner;
};

namespace {

// A record by hand: category and name, five empty texts, the date; zeros fill the room.
QByteArray satz(const QByteArray &kategorie, const QByteArray &name)
{
    QByteArray roh = rohSatz(kategorie, name, '\0');
    // The date is the last field of the record: a length byte of 10 and ten characters, 11 bytes
    // from offset 412 to the end at 423. Replacing 11 bytes by 11 keeps the size. The literal is
    // split because a hex escape takes in all hex digits that follow it, here the 0 and 1 of the
    // day.
    roh.replace(412, 11,
                "\x0A"
                "01.02.2003");
    return roh;
}

// Six records with their edge cases: index 1 has the category "~L~" and is left out of the
// expected export and listing, while the later records keep their index; 0 and 5 are identical and
// both appear; Ägypten starts with the single byte C4, which must come out as UTF-8 C3 84. A
// change here shifts the counts expected in the tables below.
QByteArray katalog()
{
    return satz("Tools", "Zip") + satz("~L~", "Weg") + satz("Spiele", "Schach") + satz("Tools", "editor")
           + satz("Spiele", "\xC4gypten") + satz("Tools", "Zip");
}

// A row has nine columns, so the six semicolons after the name enclose five empty texts. Nothing
// is converted or quoted here: callers pass the name in UTF-8 and, for formulas, with its
// apostrophe.
QByteArray csvZeile(int index, const QByteArray &kategorie, const QByteArray &name)
{
    return QByteArray::number(index) + ";" + kategorie + ";" + name + ";;;;;;01.02.2003\r\n";
}

// What export and liste print for katalog().
QByteArray csvAusgabe()
{
    return "\xEF\xBB\xBFIndex;Kategorie;ProgrammName;Beschreibung;Betriebssystem;Version;Quelle;Preis;Datum\r\n"
           + csvZeile(0, "Tools", "Zip") + csvZeile(2, "Spiele", "Schach") + csvZeile(3, "Tools", "editor")
           + csvZeile(4, "Spiele", "\xC3\x84gypten") + csvZeile(5, "Tools", "Zip");
}

// Sorted by name without regard to case, with Ä placed as A. By bytes, Schach and Zip would come
// before editor, and Ägypten last. The two equal names follow in the order of their index, 0
// before 5.
QByteArray listeAusgabe()
{
    return "\xC3\x84gypten\tSpiele\t4\neditor\tTools\t3\nSchach\tSpiele\t2\nZip\tTools\t0\nZip\tTools\t5\n";
}

// A folder shown read-only at a second place by a bind mount, as read-only media are; gone
// again with the object, whatever the test did.
class NurLesbareEinhaengung {
public:
    // Mounts in two steps, since Linux ignores the read-only flag on the call that creates a bind
    // mount; only the remount makes it hold. A failure does not throw: the caller has to ask
    // wirksam(), which is true only if both calls succeeded.
    NurLesbareEinhaengung(const QString &quelle, const QString &ort) : m_ort(QFile::encodeName(ort))
    {
        const QByteArray q = QFile::encodeName(quelle);
        if (::mount(q.constData(), m_ort.constData(), nullptr, MS_BIND, nullptr) != 0)
            return;
        // Set before the remount, so that the destructor also takes away a mount that was made but
        // could not be turned read-only.
        m_eingehaengt = true;
        m_wirksam = ::mount(nullptr, m_ort.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    ~NurLesbareEinhaengung()
    {
        // MNT_DETACH takes the mount out of the tree at once, even while a file on it is still
        // open; a plain unmount would fail as busy.
        if (m_eingehaengt)
            ::umount2(m_ort.constData(), MNT_DETACH);
    }
    // A copy would unmount the same place a second time.
    NurLesbareEinhaengung(const NurLesbareEinhaengung &) = delete;
    NurLesbareEinhaengung &operator=(const NurLesbareEinhaengung &) = delete;
    bool wirksam() const { return m_wirksam; }

private:
    QByteArray m_ort;
    bool m_eingehaengt = false;
    bool m_wirksam = false;
};

} // namespace

// Writes the input files for one row. If a check fails here, Qt Test does not run the test
// function for that row. Names that rows expect to be missing, such as fehlt.tmd, neu.tmd or
// neu.txt, must not be created here.
void TstTlmKatalog::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
    QVERIFY(schreibeDatei(m_ordner->filePath("k.tmd"), katalog()));
    QVERIFY(schreibeDatei(m_ordner->filePath("formel.tmd"), satz("=1+1", "-Zip")));
    // Two whole records and 4 bytes of a third, 2 * 423 + 4 = 850 bytes. The literal is split
    // because a, b and c are hex digits and would be drawn into the escape.
    QVERIFY(schreibeDatei(m_ordner->filePath("rest.tmd"), satz("A", "B") + satz("C", "D")
                                                              + "\x03"
                                                                "abc"));
    // Names and texts that look like options.
    QVERIFY(schreibeDatei(m_ordner->filePath("--k.tmd"), satz("Tools", "Zip")));
    QVERIFY(schreibeDatei(m_ordner->filePath("optionen.tmd"), satz("Tools", "--help") + satz("Spiele", "Schach")));
    // 24 bytes of heading and 11 of data make 35, less than one record; the row that runs pruefen
    // on this file expects exactly this number as the remainder.
    QVERIFY(schreibeDatei(m_ordner->filePath("gut.csv"), "ProgrammName;Kategorie\r\nNeu;Tools\r\n"));
    // As a spreadsheet saves "Unicode text".
    QVERIFY(schreibeDatei(m_ordner->filePath("unicode.csv"),
                          QByteArray("\xFF\xFEP\0r\0o\0g\0r\0a\0m\0m\0N\0a\0m\0e\0\t\0D\0a\0t\0u\0m\0\r\0\n\0"
                                     "N\0\xFC\0\t\0\r\0\n\0",
                                     52)));
    QVERIFY(schreibeDatei(m_ordner->filePath("datum.csv"), "ProgrammName;Datum\r\n\r\nNeu;31.02.2026\r\n"));
    QVERIFY(schreibeDatei(m_ordner->filePath("schlecht.csv"), "ProgrammName;Kategorie\r\nNeu;Tools\r\n;Spiele\r\n"));
    QByteArray notizen;
    // The 200 lines come to 4292 bytes, ten times 423 and 62 over. Unlike gut.csv the file is long
    // enough to hold whole records, so it has to be refused for its content and not for being too
    // short.
    for (int i = 1; i <= 200; ++i)
        notizen += "Zeile " + QByteArray::number(i) + " der Notizen\n";
    QVERIFY(schreibeDatei(m_ordner->filePath("notizen.txt"), notizen));
}

void TstTlmKatalog::aufruf_data()
{
    // The table is filled before init() has made the folder of the row, so the path cannot be
    // written here. aufruf() puts it in for each "@" in the arguments and in both outputs; no
    // other text in a row may contain that character.
    QTest::addColumn<QStringList>("argumente"); // "@" stands for the test's folder
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("ausgabe"); // standard output, from its start
    // Only the first line is compared with this text. Where a row goes on with the usage, aufruf()
    // checks that part by the exit code and not by the row.
    QTest::addColumn<QByteArray>("fehler");  // standard error, from its start
    // Speaks of k.tmd alone, so it is also true for rows that write another file, such as the
    // import into neu.tmd.
    QTest::addColumn<bool>("katalogWieVorher");

    const QByteArray kopf
        = "\xEF\xBB\xBFIndex;Kategorie;ProgrammName;Beschreibung;Betriebssystem;Version;Quelle;Preis;Datum\r\n";
    const QByteArray csv = csvAusgabe();
    const QByteArray liste = listeAusgabe();

    // clang-format off
    QTest::newRow("Hilfe") << QStringList{"--help"} << 0 << QByteArray("Aufruf:\n  tlm-katalog export DATEI") << QByteArray() << true;
    // The request for help wins although the call is complete: the usage of liste is printed and
    // the catalogue is not listed.
    QTest::newRow("Hilfe zu einem Befehl") << QStringList{"liste", "@/k.tmd", "--help"} << 0
                                           << QByteArray("Aufruf:\n  tlm-katalog liste DATEI [--kategorie K]") << QByteArray() << true;
    // Code 2 stands for a call that is wrong in itself, as here without a target. The rows below
    // expect 1 where the call is right but a file cannot be read or written.
    QTest::newRow("bericht ohne Ziel") << QStringList{"bericht", "@/k.tmd"} << 2 << QByteArray()
                                       << QByteArray("tlm-katalog: bericht: --ausgabe ZIEL.pdf oder ZIEL.html fehlt.\n") << true;
    QTest::newRow("bericht: Ziel ohne Art") << QStringList{"bericht", "@/k.tmd", "--ausgabe", "@/b.txt"} << 2 << QByteArray()
                                            << QByteArray("tlm-katalog: bericht: --ausgabe ZIEL.pdf oder ZIEL.html fehlt.\n") << true;
    QTest::newRow("bericht: Datei fehlt") << QStringList{"bericht", "@/fehlt.tmd", "--ausgabe", "@/b.pdf"} << 1 << QByteArray()
                                          << QByteArray("tlm-katalog: @/fehlt.tmd: Datei nicht gefunden.\n") << true;
    QTest::newRow("bericht: Ziel nicht beschreibbar") << QStringList{"bericht", "@/k.tmd", "--ausgabe", "@/fehlt/b.pdf"} << 1
                                                      << QByteArray() << QByteArray("tlm-katalog: @/fehlt/b.pdf: Ungültiger Dateiname.\n") << true;
    QTest::newRow("bericht: Kategorie und Suche") << QStringList{"bericht", "@/k.tmd", "--ausgabe", "@/b.pdf", "--kategorie", "A", "--suche", "B"}
                                                  << 2 << QByteArray() << QByteArray("tlm-katalog: bericht: entweder --kategorie oder --suche.\n") << true;
    // bericht takes the kind of report from the ending of the target, so --format, which export
    // knows, is refused here.
    QTest::newRow("bericht: unbekannte Option") << QStringList{"bericht", "@/k.tmd", "--ausgabe", "@/b.pdf", "--format", "pdf"} << 2
                                                << QByteArray() << QByteArray("tlm-katalog: Unbekannte Option --format.\n") << true;
    QTest::newRow("Version") << QStringList{"--version"} << 0 << QByteArray("tlm-katalog 1.0\n") << QByteArray() << true;
    QTest::newRow("export") << QStringList{"export", "@/k.tmd"} << 0 << csv << QByteArray() << true;
    // A text that begins with an equals or a minus sign would be taken for a formula by a
    // spreadsheet. The apostrophe prevents that: "=1+1" comes out as "'=1+1". The next row expects
    // the texts unchanged with --roh.
    QTest::newRow("export: Formeln mit Apostroph") << QStringList{"export", "@/formel.tmd"} << 0
                                                   << kopf + csvZeile(0, "'=1+1", "'-Zip") << QByteArray() << true;
    QTest::newRow("export --roh") << QStringList{"export", "--roh", "@/formel.tmd"} << 0 << kopf + csvZeile(0, "=1+1", "-Zip")
                                  << QByteArray() << true;
    // Both streams stay empty because the result goes to the file. The row also covers the
    // spelling with an equals sign and options on both sides of the operand.
    QTest::newRow("export nach Datei") << QStringList{"export", "--format=json", "@/k.tmd", "--ausgabe", "@/k.json"} << 0
                                       << QByteArray() << QByteArray() << true;
    // The catalogue has to change, hence false in the last column. As the output names a backup,
    // aufruf() also reads k.tmd~ and compares it with the old catalogue.
    QTest::newRow("import") << QStringList{"import", "@/k.tmd", "@/gut.csv"} << 0 << QByteArray("1 Satz angehängt. Sicherung: @/k.tmd~\n")
                            << QByteArray() << false;
    // An invalid date does not stop the import: the record is added and the code is 0, but the
    // message still goes to standard error.
    QTest::newRow("import mit ungültigem Datum") << QStringList{"import", "@/k.tmd", "@/datum.csv"} << 0
                                                 << QByteArray("1 Satz angehängt, 1 mit heutigem Datum. Sicherung: @/k.tmd~\n")
                                                 << QByteArray("tlm-katalog: @/datum.csv, Zeile 3: Datum »31.02.2026« ungültig, "
                                                               "heutiges Datum eingesetzt.\n")
                                                 << false;
    // unicode.csv is little-endian UTF-16 with a byte order mark. init() has to give its length,
    // since the text is full of zero bytes and would otherwise end at the first: 2 bytes for the
    // mark, 40 for the heading and 10 for the row make 52. The date in it is empty, which is
    // accepted without a message, unlike the invalid one above.
    QTest::newRow("import UTF-16 mit Tabulator") << QStringList{"import", "@/k.tmd", "@/unicode.csv"} << 0
                                                 << QByteArray("1 Satz angehängt. Sicherung: @/k.tmd~\n") << QByteArray() << false;
    // No backup is named, as there was no earlier file to keep.
    QTest::newRow("import in neue Datei") << QStringList{"import", "@/neu.tmd", "@/gut.csv"} << 0
                                          << QByteArray("1 Satz angehängt.\n") << QByteArray() << true;
    QTest::newRow("pruefen ohne Befund") << QStringList{"pruefen", "@/k.tmd"} << 0
                                         << QByteArray("6 Sätze geprüft, keine Befunde.\n") << QByteArray() << true;
    QTest::newRow("verdichten") << QStringList{"verdichten", "@/k.tmd"} << 0 << QByteArray("1 Satz entfernt. Sicherung: @/k.tmd~\n")
                                << QByteArray() << false;
    QTest::newRow("liste") << QStringList{"liste", "@/k.tmd"} << 0 << liste << QByteArray() << true;
    QTest::newRow("liste einer Kategorie") << QStringList{"liste", "@/k.tmd", "--kategorie", "Tools"} << 0
                                           << QByteArray("editor\tTools\t3\nZip\tTools\t0\nZip\tTools\t5\n") << QByteArray() << true;
    // The search ignores case: SCHACH finds Schach.
    QTest::newRow("liste einer Suche") << QStringList{"liste", "--suche", "SCHACH", "@/k.tmd"} << 0
                                       << QByteArray("Schach\tSpiele\t2\n") << QByteArray() << true;
    // An option's value is taken as it stands, and after "--" everything is an operand; a
    // relative name is found in the test's folder.
    QTest::newRow("liste einer Suche nach --help") << QStringList{"liste", "@/optionen.tmd", "--suche", "--help"} << 0
                                                   << QByteArray("--help\tTools\t0\n") << QByteArray() << true;
    QTest::newRow("liste einer Suche=--help") << QStringList{"liste", "@/optionen.tmd", "--suche=--help"} << 0
                                              << QByteArray("--help\tTools\t0\n") << QByteArray() << true;
    QTest::newRow("pruefen nach --") << QStringList{"pruefen", "--", "@/k.tmd"} << 0
                                     << QByteArray("6 Sätze geprüft, keine Befunde.\n") << QByteArray() << true;
    // The name is relative on purpose, since with a path in front it would not begin with dashes.
    // It is found because aufruf() makes the folder the working directory.
    QTest::newRow("pruefen -- --k.tmd") << QStringList{"pruefen", "--", "--k.tmd"} << 0
                                        << QByteArray("1 Satz geprüft, keine Befunde.\n") << QByteArray() << true;

    QTest::newRow("export: Datei fehlt") << QStringList{"export", "@/fehlt.tmd"} << 1 << QByteArray()
                                         << QByteArray("tlm-katalog: @/fehlt.tmd: Datei nicht gefunden.\n") << true;
    // Writing the CSV over its own source would destroy the catalogue, so the call has to be
    // refused with k.tmd unchanged.
    QTest::newRow("export: Ziel ist der Katalog") << QStringList{"export", "@/k.tmd", "--ausgabe", "@/k.tmd"} << 1 << QByteArray()
                                                  << QByteArray("tlm-katalog: @/k.tmd: Das Ziel ist der Katalog selbst.\n") << true;
    QTest::newRow("import: Zeile abgewiesen") << QStringList{"import", "@/k.tmd", "@/schlecht.csv"} << 1 << QByteArray()
                                              << QByteArray("tlm-katalog: @/schlecht.csv, Zeile 3: Programmname fehlt! "
                                                            "Nichts angehängt.\n")
                                              << true;
    // clang-format on
    QTest::newRow("import: Quelle fehlt") << QStringList{"import", "@/k.tmd", "@/fehlt.csv"} << 1 << QByteArray()
                                          << QByteArray("tlm-katalog: @/fehlt.csv: Datei nicht gefunden.\n") << true;
    // clang-format off
    // Only a catalogue is written: swapped operands, a CSV or a text as the target are refused.
    QTest::newRow("import in eine Textdatei") << QStringList{"import", "@/notizen.txt", "@/gut.csv"} << 1 << QByteArray()
                                              << QByteArray("tlm-katalog: Die Datei @/notizen.txt ist kein Talmiro-Katalog.\n") << true;
    // A file of 35 bytes holds no whole record, so a check of whole records alone would find
    // nothing wrong and take it for an empty catalogue with a torn end.
    QTest::newRow("import in eine CSV kürzer als ein Satz") << QStringList{"import", "@/gut.csv", "@/schlecht.csv"} << 1 << QByteArray()
                                                            << QByteArray("tlm-katalog: Die Datei @/gut.csv ist kein Talmiro-Katalog.\n") << true;
    QTest::newRow("verdichten einer Textdatei") << QStringList{"verdichten", "@/notizen.txt"} << 1 << QByteArray()
                                                << QByteArray("tlm-katalog: Die Datei @/notizen.txt ist kein Talmiro-Katalog.\n") << true;
    QTest::newRow("verdichten einer CSV") << QStringList{"verdichten", "@/gut.csv"} << 1 << QByteArray()
                                          << QByteArray("tlm-katalog: Die Datei @/gut.csv ist kein Talmiro-Katalog.\n") << true;
    // pruefen does not refuse the file but describes it. Findings are its result, so they go to
    // standard output and standard error stays empty, although the code is 1.
    QTest::newRow("pruefen einer CSV") << QStringList{"pruefen", "@/gut.csv"} << 1
                                       << QByteArray("Dateiende: Rest von 35 Bytes nach dem letzten ganzen Satz\n"
                                                     "Kein Talmiro-Katalog, zuerst erkannt an: Rest von 35 Bytes nach dem letzten "
                                                     "ganzen Satz, Längenbyte von Kategorie\n"
                                                     "0 Sätze geprüft, 2 Befunde.\n") << QByteArray() << true;
    // A new catalogue only as "*.tmd", unless --neu says otherwise.
    QTest::newRow("import legt .txt nicht an") << QStringList{"import", "@/neu.txt", "@/gut.csv"} << 1 << QByteArray()
                                               << QByteArray("tlm-katalog: Die Datei @/neu.txt gibt es nicht; ein neuer Katalog wird "
                                                             "nur mit der Endung .tmd angelegt, mit --neu auch unter anderem Namen.\n")
                                               << true;
    // The same call without --neu is refused in the row above and, as aufruf() compares the folder
    // listing, must not leave a neu.txt behind.
    QTest::newRow("import --neu legt .txt an") << QStringList{"import", "--neu", "@/neu.txt", "@/gut.csv"} << 0
                                               << QByteArray("1 Satz angehängt.\n") << QByteArray() << true;
    // The ending is matched without regard to case.
    QTest::newRow("import legt .TMD an") << QStringList{"import", "@/NEU.TMD", "@/gut.csv"} << 0
                                         << QByteArray("1 Satz angehängt.\n") << QByteArray() << true;
    // clang-format on
    QTest::newRow("pruefen mit Befund") << QStringList{"pruefen", "@/rest.tmd"} << 1
                                        << QByteArray("Dateiende: Rest von 4 Bytes nach dem letzten ganzen Satz\n"
                                                      "2 Sätze geprüft, 1 Befund.\n")
                                        << QByteArray() << true;
    // clang-format off
    // A torn end: the whole records are delivered, the fragment told, the exit status 1.
    const QByteArray restGemeldet("tlm-katalog: @/rest.tmd: Versuch hinter dem Dateiende zu lesen: nach dem letzten ganzen "
                                  "Satz steht ein Rest von 4 Bytes; ausgegeben sind die ganzen Sätze. »tlm-katalog "
                                  "reparieren @/rest.tmd« schneidet den Rest ab und bewahrt ihn in @/rest.tmd.rest auf.\n");
    // Only the indices 0 and 1 are listed; the 4 bytes left over get no line of their own.
    QTest::newRow("liste: Rest am Ende") << QStringList{"liste", "@/rest.tmd"} << 1 << QByteArray("B\tA\t0\nD\tC\t1\n")
                                         << restGemeldet << true;
    QTest::newRow("export: Rest am Ende") << QStringList{"export", "@/rest.tmd"} << 1
                                          << kopf + csvZeile(0, "A", "B") + csvZeile(1, "C", "D") << restGemeldet << true;
    // Of the workbook only the four bytes that open a zip archive are expected here, while the
    // message and the code are checked as for CSV.
    QTest::newRow("export xlsx: Rest am Ende") << QStringList{"export", "@/rest.tmd", "--format", "xlsx"} << 1
                                               << QByteArray("PK\x03\x04") << restGemeldet << true;
    // Finding nothing to repair counts as success, and no .rest file is announced.
    QTest::newRow("reparieren ohne Rest") << QStringList{"reparieren", "@/k.tmd"} << 0
                                          << QByteArray("@/k.tmd: kein Rest nach dem letzten ganzen Satz, nichts zu tun.\n")
                                          << QByteArray() << true;
    QTest::newRow("reparieren einer Textdatei") << QStringList{"reparieren", "@/notizen.txt"} << 1 << QByteArray()
                                                << QByteArray("tlm-katalog: Die Datei @/notizen.txt ist kein Talmiro-Katalog.\n") << true;
    QTest::newRow("reparieren einer CSV") << QStringList{"reparieren", "@/gut.csv"} << 1 << QByteArray()
                                          << QByteArray("tlm-katalog: Die Datei @/gut.csv ist kein Talmiro-Katalog.\n") << true;
    QTest::newRow("reparieren: Datei fehlt") << QStringList{"reparieren", "@/fehlt.tmd"} << 1 << QByteArray()
                                             << QByteArray("tlm-katalog: @/fehlt.tmd: Datei nicht gefunden.\n") << true;
    QTest::newRow("reparieren: Angabe zu viel") << QStringList{"reparieren", "@/k.tmd", "@/rest.tmd"} << 2 << QByteArray()
                                                << QByteArray("tlm-katalog: reparieren: überzählige Angabe @/rest.tmd.\n") << true;
    // The argument becomes the folder itself. It exists, so the expected message speaks of refused
    // access and not of a missing file.
    QTest::newRow("verdichten: Ordner") << QStringList{"verdichten", "@"} << 1 << QByteArray()
                                        << QByteArray("tlm-katalog: @: Dateizugriff verweigert.\n") << true;

    // The other commands give 1 for a missing file; pruefen gives 2, because its 1 already means
    // that there are findings. The message names a file, so aufruf() expects no usage after it.
    QTest::newRow("pruefen: Datei fehlt") << QStringList{"pruefen", "@/fehlt.tmd"} << 2 << QByteArray()
                                          << QByteArray("tlm-katalog: @/fehlt.tmd: Datei nicht gefunden.\n") << true;
    QTest::newRow("ohne Befehl") << QStringList{} << 2 << QByteArray()
                                 << QByteArray("tlm-katalog: Kein Befehl angegeben.\n\nAufruf:\n") << true;
    QTest::newRow("unbekannter Befehl") << QStringList{"kopieren", "@/k.tmd"} << 2 << QByteArray()
                                        << QByteArray("tlm-katalog: Unbekannter Befehl kopieren.\n\nAufruf:\n") << true;
    QTest::newRow("unbekannte Option") << QStringList{"export", "@/k.tmd", "--gross"} << 2 << QByteArray()
                                       << QByteArray("tlm-katalog: Unbekannte Option --gross.\n\nAufruf:\n") << true;
    QTest::newRow("unbekannte Option vor dem Befehl") << QStringList{"-x"} << 2 << QByteArray()
                                                      << QByteArray("tlm-katalog: Unbekannte Option -x.\n") << true;
    // The counterpart of the row with "--": without it a name that begins with dashes is read as
    // an option, even though the file exists.
    QTest::newRow("ein Name wie eine Option") << QStringList{"pruefen", "--k.tmd"} << 2 << QByteArray()
                                              << QByteArray("tlm-katalog: Unbekannte Option --k.tmd.\n") << true;
    QTest::newRow("Option ohne Wert") << QStringList{"liste", "@/k.tmd", "--suche"} << 2 << QByteArray()
                                      << QByteArray("tlm-katalog: Option --suche ohne Wert.\n") << true;
    QTest::newRow("Wert für einen Schalter") << QStringList{"export", "@/k.tmd", "--roh=ja"} << 2 << QByteArray()
                                             << QByteArray("tlm-katalog: Option --roh nimmt keinen Wert an.\n") << true;
    QTest::newRow("Wert für --help") << QStringList{"--help=ja"} << 2 << QByteArray()
                                     << QByteArray("tlm-katalog: Option --help nimmt keinen Wert an.\n") << true;
    // The spellings with a blank and with an equals sign count as the same option, and neither
    // value silently wins.
    QTest::newRow("Option mehrfach") << QStringList{"liste", "@/k.tmd", "--suche", "a", "--suche=b"} << 2 << QByteArray()
                                     << QByteArray("tlm-katalog: Option --suche mehrfach angegeben.\n") << true;
    QTest::newRow("unbekanntes Format") << QStringList{"export", "@/k.tmd", "--format", "xml"} << 2 << QByteArray()
                                        << QByteArray("tlm-katalog: Unbekanntes Format xml (csv, json oder xlsx)\n") << true;
    QTest::newRow("--roh mit JSON") << QStringList{"export", "@/k.tmd", "--format", "json", "--roh"} << 2 << QByteArray()
                                    << QByteArray("tlm-katalog: export: --roh gilt nur für CSV.\n") << true;
    // liste and bericht know --suche, but verdichten does not take it; an option is checked
    // against the command it is given to.
    QTest::newRow("Option einer anderen Befehls") << QStringList{"verdichten", "@/k.tmd", "--suche", "x"} << 2
                                                  << QByteArray() << QByteArray("tlm-katalog: Unbekannte Option --suche.\n") << true;
    QTest::newRow("Angabe fehlt") << QStringList{"import", "@/k.tmd"} << 2 << QByteArray()
                                  << QByteArray("tlm-katalog: import: zu wenige Angaben.\n") << true;
    QTest::newRow("Angabe zu viel") << QStringList{"pruefen", "@/k.tmd", "@/gut.csv"} << 2 << QByteArray()
                                    << QByteArray("tlm-katalog: pruefen: überzählige Angabe @/gut.csv.\n") << true;
    QTest::newRow("Kategorie und Suche") << QStringList{"liste", "@/k.tmd", "--kategorie", "A", "--suche", "B"} << 2
                                         << QByteArray() << QByteArray("tlm-katalog: liste: entweder --kategorie oder --suche.\n")
                                         << true;
    // clang-format on
}

// Records the folder, runs the program once, then compares the two streams, the exit code and the
// files in this order. The first check that fails ends the row, so a wrong message is shown rather
// than only the code that goes with it.
void TstTlmKatalog::aufruf()
{
    QFETCH(QStringList, argumente);
    QFETCH(int, code);
    QFETCH(QByteArray, ausgabe);
    QFETCH(QByteArray, fehler);
    QFETCH(bool, katalogWieVorher);
    // A wrong call names no file; its failure line is followed by the usage.
    const bool falscherAufruf = code == 2 && !fehler.startsWith("tlm-katalog: @");
    const QString ordner = m_ordner->path();
    for (QString &a : argumente)
        a.replace(QLatin1Char('@'), ordner);
    // The child's output is raw bytes, so the path is encoded as a file name before it goes into
    // the expected texts.
    const QByteArray ordnerBytes = QFile::encodeName(ordner);
    // The replacement has to stay below the test for a wrong call, which looks for the "@" in
    // fehler. That test is what tells pruefen on a missing file, also code 2, from a call that is
    // followed by the usage.
    ausgabe.replace('@', ordnerBytes);
    fehler.replace('@', ordnerBytes);

    // A failing command leaves the folder as it was, file for file and byte for byte; any
    // command leaves the files it was not to write alone.
    const QStringList namenVorher = ordnerInhalt(ordner);
    // Contents are kept beside the names, because a file could be rewritten while the listing
    // stays the same.
    QHash<QString, QByteArray> vorher;
    for (const QString &name : namenVorher)
        vorher[name] = dateiInhalt(m_ordner->filePath(name));

    QProcess programm;
    programm.setWorkingDirectory(ordner);
    programm.start(QStringLiteral(TLM_KATALOG), argumente);
    // A program that cannot be started or runs longer than a minute fails here. The next check
    // tells a crash from a normal end, without which the exit code would mean nothing.
    QVERIFY(programm.waitForFinished(60000));
    QCOMPARE(programm.exitStatus(), QProcess::NormalExit);
    const QByteArray aus = programm.readAllStandardOutput();
    const QByteArray err = programm.readAllStandardError();
    // The help and a workbook (a zip archive, its cells read in tst_xlsxexport) are checked by
    // their start; every other output in full.
    if (ausgabe.startsWith("Aufruf") || ausgabe.startsWith("PK\x03\x04"))
        QVERIFY2(aus.startsWith(ausgabe), aus.constData());
    else
        QCOMPARE(aus, ausgabe);
    // A failure is one line; a wrong call adds the usage after a blank line.
    const qsizetype zeile = err.indexOf('\n') + 1;
    // If standard error is empty, indexOf() gives -1 and zeile is 0, so both sides are empty. Rows
    // without an error text therefore need no case of their own.
    QCOMPARE(err.left(zeile), fehler.left(fehler.indexOf('\n') + 1));
    // Two truth values are compared, so the usage has to be there after a wrong call and has to be
    // missing after any other.
    QCOMPARE(err.mid(zeile).startsWith("\nAufruf:\n"), falscherAufruf);
    if (!falscherAufruf)
        QCOMPARE(err.size(), zeile);
    QCOMPARE(programm.exitCode(), code);
    // This works in both directions too: an import that leaves k.tmd as it was fails just like an
    // export that changes it.
    QCOMPARE(dateiInhalt(m_ordner->filePath("k.tmd")) == katalog(), katalogWieVorher);
    // The backup a command names is the catalogue as it stood before.
    if (aus.contains("Sicherung: "))
        QCOMPARE(dateiInhalt(m_ordner->filePath("k.tmd~")), katalog());
    // A failed command may not leave a new file either, such as a backup or a half-written target.
    if (code != 0)
        QCOMPARE(ordnerInhalt(ordner), namenVorher);
    // The loop goes by the files that were there before, so new ones such as neu.tmd or k.tmd~
    // play no part. k.tmd itself was compared above.
    for (auto d = vorher.cbegin(); d != vorher.cend(); ++d) {
        if (d.key() != QLatin1String("k.tmd") && d.key() != QLatin1String("k.json"))
            QVERIFY2(dateiInhalt(m_ordner->filePath(d.key())) == d.value(), qPrintable(d.key()));
    }
}

void TstTlmKatalog::abgerissenesEnde_data()
{
    QTest::addColumn<QStringList>("argumente"); // on rest.tmd: two records and 4 bytes of a third
    QTest::addColumn<QByteArray>("ausgabe");
    QTest::addColumn<QByteArray>("fehler");
    QTest::addColumn<int>("neue");          // records the catalogue gains
    QTest::addColumn<QString>("sicherung"); // the file that keeps the fragment afterwards
    QTest::addColumn<QByteArray>("gesichert");

    // Has to be the same 4 bytes that init() puts at the end of rest.tmd.
    const QByteArray fragment("\x03"
                              "abc");
    // The whole old file, 850 bytes. The import row expects this in its backup, where the other
    // two rows expect the bare fragment in a .rest file.
    const QByteArray vorher = satz("A", "B") + satz("C", "D") + fragment;
    // clang-format off
    QTest::newRow("reparieren") << QStringList{"reparieren", "@/rest.tmd"}
                                << QByteArray("Rest von 4 Bytes abgeschnitten und in @/rest.tmd.rest gesichert; 2 Sätze bleiben.\n")
                                << QByteArray() << 0 << "rest.tmd.rest" << fragment;
    // Two copies are announced: rest.tmd~ for the old catalogue and rest.tmd.rest for the
    // fragment. The column names the second, so that is the one compared.
    QTest::newRow("verdichten") << QStringList{"verdichten", "@/rest.tmd"} << QByteArray("0 Sätze entfernt. Sicherung: @/rest.tmd~\n")
                                << QByteArray("tlm-katalog: @/rest.tmd: Rest von 4 Bytes nach dem letzten ganzen Satz entfernt "
                                              "und in @/rest.tmd.rest gesichert.\n")
                                << 0 << "rest.tmd.rest" << fragment;
    // The import writes the whole records and the new one; the old file, fragment and all, is its backup.
    QTest::newRow("import") << QStringList{"import", "@/rest.tmd", "@/gut.csv"}
                            << QByteArray("1 Satz angehängt. Sicherung: @/rest.tmd~\n")
                            << QByteArray("tlm-katalog: @/rest.tmd: Rest von 4 Bytes nach dem letzten ganzen Satz nicht "
                                          "übernommen; er bleibt in der Sicherung @/rest.tmd~.\n")
                            << 1 << "rest.tmd~" << vorher;
    // clang-format on
}

// Each command that drops a torn end keeps it beside the catalogue first and says where; the
// catalogue ends after its whole records.
void TstTlmKatalog::abgerissenesEnde()
{
    QFETCH(QStringList, argumente);
    QFETCH(QByteArray, ausgabe);
    QFETCH(QByteArray, fehler);
    QFETCH(int, neue);
    QFETCH(QString, sicherung);
    QFETCH(QByteArray, gesichert);
    const QString ordner = m_ordner->path();
    for (QString &a : argumente)
        a.replace(QLatin1Char('@'), ordner);
    ausgabe.replace('@', QFile::encodeName(ordner));
    fehler.replace('@', QFile::encodeName(ordner));
    const QByteArray ganze = satz("A", "B") + satz("C", "D");

    QProcess programm;
    programm.start(QStringLiteral(TLM_KATALOG), argumente);
    QVERIFY(programm.waitForFinished(60000));
    QCOMPARE(programm.readAllStandardOutput(), ausgabe);
    QCOMPARE(programm.readAllStandardError(), fehler);
    // Two of the rows expect a message on standard error, yet the code is 0 in all three: the
    // fragment is kept and the command has done its work.
    QCOMPARE(programm.exitCode(), 0);
    const QByteArray danach = dateiInhalt(m_ordner->filePath("rest.tmd"));
    // Two records are 846 bytes. That is the size once the fragment is gone, and 846 + 423 = 1269
    // after the import of one record.
    QCOMPARE(danach.size(), ganze.size() + neue * 423);
    QCOMPARE(danach.left(ganze.size()), ganze);
    QCOMPARE(dateiInhalt(m_ordner->filePath(sicherung)), gesichert);

    // Nothing left to repair.
    programm.start(QStringLiteral(TLM_KATALOG), {QStringLiteral("reparieren"), m_ordner->filePath("rest.tmd")});
    // The same QProcess can be started a second time because its first run has ended. This run has
    // to find only whole records, whichever command came before, and leave the file alone.
    QVERIFY(programm.waitForFinished(60000));
    QCOMPARE(programm.exitCode(), 0);
    QVERIFY(programm.readAllStandardOutput().endsWith(": kein Rest nach dem letzten ganzen Satz, nichts zu tun.\n"));
    QCOMPARE(dateiInhalt(m_ordner->filePath("rest.tmd")), danach);
}

void TstTlmKatalog::berichtGeschrieben_data()
{
    QTest::addColumn<QStringList>("optionen");
    QTest::addColumn<QString>("ziel");
    QTest::addColumn<QStringList>("darin");
    QTest::addColumn<QStringList>("nichtDarin");
    // The counts follow from katalog(): Schach and Ägypten make 2 for Spiele, editor and the two
    // Zip make 3 for Tools, 5 in all. Weg, with the category "~L~", is neither shown nor counted.
    QTest::newRow("PDF, alles") << QStringList{} << "b.pdf"
                                << QStringList{"k.tmd · Alles · ", "Spiele",    "Ägypten",  "Tools",       "editor",
                                               "Seite 1 von 1",    "Spiele: 2", "Tools: 3", "Insgesamt: 5"}
                                << QStringList{"Weg"};
    // The markup itself is searched, so names from other categories must be absent from the file
    // and not merely hidden. The total is matched across two table cells.
    QTest::newRow("HTML, eine Kategorie") << QStringList{"--kategorie", "Spiele"} << "b.html"
                                          << QStringList{"<h2>Spiele</h2>", "Schach", "Ägypten", "Insgesamt</th><th>2"}
                                          << QStringList{"editor", "Zip", "Weg"};
    // The search in small letters finds both Zip records. Spiele has no hit and must not appear
    // even as a heading.
    QTest::newRow("PDF, Suche") << QStringList{"--suche", "zip"} << "b.pdf"
                                << QStringList{"Suche: zip", "Zip", "Tools: 2", "Insgesamt: 2"}
                                << QStringList{"Spiele", "editor"};
}

// The report's file, read back by a reader that is not Qt's (poppler's pdftotext for a PDF).
void TstTlmKatalog::berichtGeschrieben()
{
    QFETCH(QStringList, optionen);
    QFETCH(QString, ziel);
    QFETCH(QStringList, darin);
    QFETCH(QStringList, nichtDarin);
    QProcess programm;
    programm.setWorkingDirectory(m_ordner->path());
    programm.start(QStringLiteral(TLM_KATALOG),
                   QStringList{"bericht", m_ordner->filePath("k.tmd"), "--ausgabe", m_ordner->filePath(ziel)}
                       + optionen);
    QVERIFY(programm.waitForFinished(60000));
    QCOMPARE(programm.readAllStandardError(), QByteArray());
    QCOMPARE(programm.exitCode(), 0);
    // For HTML this is the text to search, tags included. For a PDF it is thrown away and replaced
    // by what pdftotext extracts.
    QString text = QString::fromUtf8(dateiInhalt(m_ordner->filePath(ziel)));
    if (ziel.endsWith(QLatin1String(".pdf"))) {
        QProcess leser;
        // The "-" sends the text to standard output. If pdftotext is not installed,
        // waitForFinished() returns false and the row fails; it is not skipped.
        leser.start(QStringLiteral("pdftotext"), {m_ordner->filePath(ziel), QStringLiteral("-")});
        QVERIFY(leser.waitForFinished(60000));
        text = QString::fromUtf8(leser.readAllStandardOutput());
    }
    // The missing text is passed as the message, since the failed expression alone would not tell
    // which one it was.
    for (const QString &t : darin)
        QVERIFY2(text.contains(t), qPrintable(t));
    for (const QString &t : nichtDarin)
        QVERIFY2(!text.contains(t), qPrintable(t));
}

void TstTlmKatalog::nurLesbar_data()
{
    QTest::addColumn<bool>("medium"); // a read-only bind mount; else a file of mode 0444
    QTest::addColumn<QString>("befehl");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("ausgabe");
    // Only a flag, because the message contains the path of the catalogue, which is not known
    // until nurLesbar() has chosen it.
    QTest::addColumn<bool>("verweigert"); // fails with "Dateizugriff verweigert"

    // Five commands with two kinds of protection give ten rows; the prefix keeps their names
    // distinct.
    for (const bool medium : {false, true}) {
        const char *wo = medium ? "nur lesbares Medium" : "Datei ohne Schreibrecht";
        QTest::addRow("%s: export", wo) << medium << "export" << 0 << csvAusgabe() << false;
        QTest::addRow("%s: liste", wo) << medium << "liste" << 0 << listeAusgabe() << false;
        QTest::addRow("%s: pruefen", wo) << medium << "pruefen" << 0 << QByteArray("6 Sätze geprüft, keine Befunde.\n")
                                         << false;
        QTest::addRow("%s: import", wo) << medium << "import" << 1 << QByteArray() << true;
        QTest::addRow("%s: verdichten", wo) << medium << "verdichten" << 1 << QByteArray() << true;
    }
}

// Reading needs no write permission; a writing command refuses the file, which stays as it was.
// Mode 0444 does not stop root, so the refusal there is the program's own.
void TstTlmKatalog::nurLesbar()
{
    QFETCH(bool, medium);
    QFETCH(QString, befehl);
    QFETCH(int, code);
    QFETCH(QByteArray, ausgabe);
    QFETCH(bool, verweigert);

    const QDir ordner(m_ordner->path());
    QString katalogPfad = m_ordner->filePath("k.tmd");
    // Declared outside the branch so that the mount lasts until the function returns, and ends on
    // each way out, a failed check or QSKIP included. It has to be gone before m_ordner deletes
    // the folder, or the deletion would run into the read-only mount.
    std::unique_ptr<NurLesbareEinhaengung> einhaengung;
    if (medium) {
        if (::geteuid() != 0)
            QSKIP("a bind mount needs root");
        // The mount point lies inside the folder that is mounted on it. The bind mount is made
        // without MS_REC, so medium/medium is just an empty folder and the tree does not repeat
        // itself.
        QVERIFY(ordner.mkdir("medium"));
        einhaengung = std::make_unique<NurLesbareEinhaengung>(m_ordner->path(), ordner.filePath("medium"));
        if (!einhaengung->wirksam())
            QSKIP("no read-only bind mount in this environment");
        katalogPfad = ordner.filePath("medium/k.tmd");
        // Makes sure that the protection works before the program is run; even root cannot write
        // through a read-only mount.
        QVERIFY(!QFile(katalogPfad).open(QIODevice::ReadWrite)); // EROFS
    } else {
        // Only the file loses its write permission, the folder stays writable. A program that
        // wrote a new file and renamed it over the old one would therefore succeed unless it
        // looked at the permission itself.
        QVERIFY(QFile::setPermissions(katalogPfad,
                                      QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    // Read after the change above, so that the comparison at the end shows whether the program
    // gave itself the right to write.
    const QFileDevice::Permissions rechte = QFile::permissions(katalogPfad);
    // Taken after mkdir(), so that the new folder medium does not count as a difference.
    const QStringList vorher = ordnerInhalt(m_ordner->path());
    QStringList argumente{befehl, katalogPfad};
    // The source is named by its path outside the mount and is readable, so the refusal can only
    // concern the catalogue.
    if (befehl == QLatin1String("import"))
        argumente << m_ordner->filePath("gut.csv");

    QProcess programm;
    programm.start(QStringLiteral(TLM_KATALOG), argumente);
    QVERIFY(programm.waitForFinished(60000));
    QCOMPARE(programm.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programm.readAllStandardOutput(), ausgabe);
    // The path has to appear as it was passed, through the mount in the rows for the medium. The
    // reading commands have to stay silent here.
    QCOMPARE(programm.readAllStandardError(),
             verweigert ? "tlm-katalog: " + QFile::encodeName(katalogPfad) + ": Dateizugriff verweigert.\n"
                        : QByteArray());
    QCOMPARE(programm.exitCode(), code);
    QCOMPARE(dateiInhalt(katalogPfad), katalog());
    QCOMPARE(QFile::permissions(katalogPfad), rechte);
    // A refused command must not leave a backup or a temporary file beside the catalogue, which
    // would be possible where only the file is protected.
    QCOMPARE(ordnerInhalt(m_ordner->path()), vorher);
}

// Sets up a QCoreApplication for the QProcess calls and needs no display.
QTEST_GUILESS_MAIN(TstTlmKatalog)
#include "tst_tlmkatalog.moc"
