/*
 * Tests the record store against real files in a temporary folder, checking both what the calls
 * return or throw and the exact bytes left on disk. KatalogDatei is driven directly for opening,
 * seeking, reading and writing, while Dateibefehle and Ergaenzung are called as whole commands
 * that open the file by its path. Failures, foreign locks, link owners and read counts come from
 * helper objects that take effect simply by existing, so their scope decides which calls they
 * touch. Most tests therefore put the store calls in an inner block and look at the raw file after
 * it. Functions ending in _data supply the rows for the test of the same name.
 */
#include "store/DateiFehler.h"
#include "store/Dateibefehle.h"
#include "store/Ergaenzung.h"
#include "store/KatalogDatei.h"
#include "store/Katalogerkennung.h"

#include "BesitzerDateisystem.h"
#include "FehlerDateisystem.h"
#include "InjektionsDateisystem.h"
#include "Rohdaten.h"
#include "StoreTestHilfe.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>

using namespace StoreTest;

// Passes only if the call throws a DateiFehler with exactly this number and text; another
// exception type escapes to Qt Test. QFAIL and QCOMPARE leave the enclosing function by a plain
// return, so the macro fits only in functions returning void, and nothing after a failed check
// runs. The do/while wrapper makes it one statement, which allesLesen needs for its if without
// braces.
#define QCOMPARE_FEHLER(aufruf, nummer_, text_)                                                                        \
    do {                                                                                                               \
        try {                                                                                                          \
            aufruf;                                                                                                    \
            QFAIL("kein DateiFehler");                                                                                 \
        } catch (const DateiFehler &f) {                                                                               \
            QCOMPARE(f.nummer(), nummer_);                                                                             \
            QCOMPARE(f.text(), QString(text_));                                                                        \
        }                                                                                                              \
    } while (false)

// Qt Test finds the private slots through the meta object and runs a test once for each row of its
// _data slot. Rows share no files, since init() replaces the folder before each of them.
class TstKatalogDatei : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this by its name before each test row.
    void init();

    void allesLesen_data();
    void allesLesen();
    void anhaengenUeberRest();
    void oeffnenScheitert_data();
    void oeffnenScheitert();
    void andereInstanzKurzGesperrt();
    void systemfehlerNummer_data();
    void systemfehlerNummer();
    void satzNachIndex();
    void ueberschreibenAnOrt();
    void markierterSatzBehaeltIndex();
    void schreibfolge_data();
    void schreibfolge();
    void schreibenScheitert_data();
    void schreibenScheitert();
    void ueberschreibenHalbGeschrieben_data();
    void ueberschreibenHalbGeschrieben();
    void deskriptorNachFehler_data();
    void deskriptorNachFehler();
    void erzeugen_data();
    void erzeugen();
    void erzeugenScheitert();
    void geschlosseneDatei();
    void keinKatalog_data();
    void keinKatalog();
    void gepruefterStandWirdNichtGelesen();
    void verknuepfungImGemeinsamenOrdner_data();
    void verknuepfungImGemeinsamenOrdner();
    void fremdeVerknuepfungInEchtemTmp();

private:
    // Joins the name to the folder without checking that it exists, so a test can name a missing
    // file, or one in a missing subfolder such as "kein/k.tmd".
    QString pfad(const QString &name = QStringLiteral("k.tmd")) const { return m_ordner->filePath(name); }

    // Owns the folder of the current row. Assigning a new one in init() destroys the old object,
    // which deletes the previous folder and its contents.
    std::unique_ptr<QTemporaryDir> m_ordner;
};

void TstKatalogDatei::init()
{
    // Files must not survive from one row to the next: the rows for a missing file or a missing
    // link target rely on an empty folder.
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
}

void TstKatalogDatei::allesLesen_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<bool>("restAmEnde");

    QTest::newRow("leer") << QByteArray() << 0 << false;
    QTest::newRow("drei Saetze") << rohSaetze(3) << 3 << false;
    QTest::newRow("zwei Saetze und Rest") << rohSaetze(2) + QByteArray(100, 'r') << 2 << true;
    // With 422 bytes the file is still shorter than one record, so the count is 0 although the
    // file is not empty.
    QTest::newRow("nur Rest") << QByteArray(422, 'r') << 0 << true;
}

// Read all: records in order until at end; a trailing fragment fails the read after the last
// whole record.
void TstKatalogDatei::allesLesen()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(int, anzahl);
    QFETCH(bool, restAmEnde);
    QVERIFY(schreibeDatei(pfad(), inhalt));

    KatalogDatei datei = KatalogDatei::oeffnen(pfad());
    // The count takes in whole records only: two records and 100 further bytes give 2, and the
    // fragment shows up nowhere but in amEnde().
    QCOMPARE(datei.anzahlSaetze(), std::uint64_t(anzahl));
    TSatz satz;
    for (int i = 0; i < anzahl; ++i) {
        QVERIFY(!datei.amEnde());
        datei.naechsterLesen(satz);
        QCOMPARE(bytesVon(satz), inhalt.mid(i * Satz, Satz));
    }
    // With a fragment left, amEnde() stays false even after the last whole record. A loop that
    // runs until amEnde() therefore ends in error 100 on a torn file instead of passing silently
    // over the damage.
    QCOMPARE(datei.amEnde(), !restAmEnde);
    if (restAmEnde)
        QCOMPARE_FEHLER(datei.naechsterLesen(satz), 100, "Versuch hinter dem Dateiende zu lesen");
    datei.schliessen();
    // Opening, reading and closing must leave a torn end as it is; it goes away only when a record
    // is written over it.
    QCOMPARE(dateiInhalt(pfad()), inhalt);
}

void TstKatalogDatei::anhaengenUeberRest()
{
    const QByteArray zwei = rohSaetze(2);
    QVERIFY(schreibeDatei(pfad(), zwei + rest(100)));
    const QByteArray neu = rohSatz("Neu", "Drei", '\0');

    KatalogDatei datei = KatalogDatei::oeffnen(pfad());
    // Positions count records, not bytes. Position 2 is byte 2 * Satz, where the 100 byte fragment
    // begins, so the new record covers the fragment instead of following it and every record stays
    // aligned.
    datei.positionieren(datei.anzahlSaetze());
    datei.schreiben(satzAus(neu));
    datei.schliessen();

    QCOMPARE(dateiInhalt(pfad()), zwei + neu);
    // Three whole records after a fresh open show that the fragment added nothing to the length.
    QCOMPARE(KatalogDatei::oeffnen(pfad()).anzahlSaetze(), std::uint64_t(3));
}

void TstKatalogDatei::oeffnenScheitert_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("text");

    QTest::newRow("Datei fehlt") << "fehlt" << 2 << "Datei nicht gefunden";
    QTest::newRow("Ordner fehlt") << "ordnerFehlt" << 3 << "Ungültiger Dateiname";
    QTest::newRow("schreibgeschützt") << "schreibgeschuetzt" << 5 << "Dateizugriff verweigert";
    QTest::newRow("Zugriff verweigert") << "verweigert" << 5 << "Dateizugriff verweigert";
    QTest::newRow("Ordner statt Datei") << "ordner" << 5 << "Dateizugriff verweigert";
    QTest::newRow("fremd gesperrt") << "gesperrt" << 32 << "E/A-Fehler 32";
    QTest::newRow("andere Instanz schreibt zu lange") << "instanz" << 32 << "E/A-Fehler 32";
    // Shares number 5 with the refused accesses but has the general text, because EIO is not a
    // refusal. The number alone does not tell the two apart, so the tests compare the text as
    // well.
    QTest::newRow("Warten auf die andere Instanz scheitert") << "wartenScheitert" << 5 << "E/A-Fehler 5";
    // No write permission bit: read-only also for root, whom the bits do not stop.
    QTest::newRow("ohne Schreibrecht") << "modus0444" << 5 << "Dateizugriff verweigert";
    QTest::newRow("FIFO") << "fifo" << 5 << "Dateizugriff verweigert";
    // The device is writable for everyone, so permission bits cannot explain the refusal: what
    // counts is that the link leads to something other than a regular file.
    QTest::newRow("Gerät hinter Verknüpfung") << "geraet" << 5 << "Dateizugriff verweigert";
}

// The open of a program that writes, the window's reads included, so a read-only file fails as
// well. No failure leaves a descriptor open or changes the file.
void TstKatalogDatei::oeffnenScheitert()
{
    QFETCH(QString, fall);
    QFETCH(int, nummer);
    QFETCH(QString, text);

    const QByteArray inhalt = rohSaetze(2);
    QVERIFY(schreibeDatei(pfad(), inhalt));
    // The file at pfad() exists in every row, even where the open is aimed elsewhere, so the
    // closing comparison can look at the same file each time.
    QString ziel = pfad();
    std::unique_ptr<Schreibschutz> schutz;
    std::unique_ptr<FremdeSperre> sperre;
    std::unique_ptr<FehlerDateisystem> fs;
    if (fall == "fehlt")
        ziel = pfad("anders.tmd");
    else if (fall == "ordnerFehlt")
        ziel = pfad("kein/k.tmd");
    else if (fall == "ordner")
        ziel = m_ordner->path();
    else if (fall == "schreibgeschuetzt") {
        schutz = std::make_unique<Schreibschutz>(ziel);
        if (!schutz->wirksam())
            QSKIP("this file system cannot make a file read-only for root");
    } else if (fall == "verweigert")
        fs = std::make_unique<FehlerDateisystem>(FehlerDateisystem::Oeffnen, EACCES);
    else if (fall == "gesperrt" || fall == "instanz") {
        // Both kinds of lock end in error 32, but by different routes: another instance is waited
        // for until the time runs out, as the two tests with AndereInstanz show.
        sperre = std::make_unique<FremdeSperre>(ziel, fall == "gesperrt" ? FremdeSperre::FremdesProgramm
                                                                         : FremdeSperre::AndereInstanz);
        QVERIFY(sperre->gesperrt());
    } else if (fall == "wartenScheitert") {
        sperre = std::make_unique<FremdeSperre>(ziel, FremdeSperre::AndereInstanz);
        QVERIFY(sperre->gesperrt());
        // The lock makes the open wait, and the injected error then strikes the wait itself.
        // Without the lock there would be nothing to wait for and the failure would not be
        // reached.
        fs = std::make_unique<FehlerDateisystem>(FehlerDateisystem::SperrenWarten, EIO);
    } else if (fall == "modus0444") {
        QVERIFY(QFile::setPermissions(ziel, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    } else if (fall == "fifo") {
        ziel = pfad("fifo.tmd");
        // Opening a FIFO can block until someone opens the other end, so this row also shows that
        // the open comes back with an error instead of hanging.
        QVERIFY(::mkfifo(QFile::encodeName(ziel).constData(), 0666) == 0);
    } else if (fall == "geraet") {
        ziel = pfad("geraet.tmd");
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), ziel));
    }
    // Must live until after the open. It cuts the wait to 50 ms, so the row in which the other
    // instance holds on too long ends quickly.
    const WartezeitFuerTest kurz(std::chrono::milliseconds(50));

    // Counted after the locks and other helpers are set up, so a descriptor one of them holds is
    // in both counts and only one left by the failed open makes a difference.
    const int deskriptoren = offeneDeskriptoren();
    QCOMPARE_FEHLER(KatalogDatei::oeffnen(ziel), nummer, text);
    QCOMPARE(offeneDeskriptoren(), deskriptoren);
    // Lock and write protection are lifted before the permissions are reset and the content is
    // read back.
    sperre.reset();
    schutz.reset();
    QFile::setPermissions(pfad(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(dateiInhalt(pfad()), inhalt);
}

// Another instance that holds its lock only briefly is waited for (here as long as it takes,
// so that a slow machine cannot make the wait run out).
void TstKatalogDatei::andereInstanzKurzGesperrt()
{
    QVERIFY(schreibeDatei(pfad(), rohSaetze(2)));
    const WartezeitFuerTest lange(std::chrono::hours(1));
    auto sperre = std::make_unique<FremdeSperre>(pfad(), FremdeSperre::AndereInstanz);
    QVERIFY(sperre->gesperrt());
    // The thread releases the lock through a reference to the local sperre, so it has to be joined
    // before that variable goes out of scope. The main thread does not touch sperre in between.
    Helferfaden freigabe([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sperre.reset();
    });
    // Returns the zero-based index of the new record, which equals the count before the append:
    // two records were there, so it is 2.
    const std::uint64_t index = Dateibefehle::anhaengen(pfad(), satzAus(rohSatz("Neu", "Drei")));
    freigabe.verbinden();
    QCOMPARE(index, std::uint64_t(2));
    QCOMPARE(dateiInhalt(pfad()), rohSaetze(2) + rohSatz("Neu", "Drei"));
}

void TstKatalogDatei::systemfehlerNummer_data()
{
    QTest::addColumn<int>("fehlercode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("text");

    QTest::newRow("ENOENT, Datei fehlt") << ENOENT << "k.tmd" << 2 << "Datei nicht gefunden";
    // The same ENOENT as in the row above gives 3 instead of 2. Only the path differs: its folder
    // "kein" does not exist, whereas the plain name lies in the existing test folder.
    QTest::newRow("ENOENT, Ordner fehlt") << ENOENT << "kein/k.tmd" << 3 << "Ungültiger Dateiname";
    QTest::newRow("ENOTDIR") << ENOTDIR << "k.tmd" << 3 << "Ungültiger Dateiname";
    QTest::newRow("EMFILE") << EMFILE << "k.tmd" << 4 << "Zu viele geöffnete Dateien";
    QTest::newRow("EACCES") << EACCES << "k.tmd" << 5 << "Dateizugriff verweigert";
    QTest::newRow("EROFS") << EROFS << "k.tmd" << 5 << "Dateizugriff verweigert";
    QTest::newRow("EAGAIN") << EAGAIN << "k.tmd" << 32 << "E/A-Fehler 32";
    QTest::newRow("ENOSPC") << ENOSPC << "k.tmd" << 112 << "E/A-Fehler 112";
    // EIO and EACCES both become 5, but EIO gets the general text, so a faulty disk does not read
    // like missing rights.
    QTest::newRow("EIO") << EIO << "k.tmd" << 5 << "E/A-Fehler 5";
}

void TstKatalogDatei::systemfehlerNummer()
{
    QFETCH(int, fehlercode);
    QFETCH(QString, name);
    QFETCH(int, nummer);
    QFETCH(QString, text);

    const DateiFehler f = DateiFehler::ausSystemfehler(fehlercode, pfad(name));
    QCOMPARE(f.nummer(), nummer);
    QCOMPARE(f.text(), text);
}

// Seeking goes back and forth, past what was read ahead.
void TstKatalogDatei::satzNachIndex()
{
    const QByteArray inhalt = rohSaetze(10);
    QVERIFY(schreibeDatei(pfad(), inhalt));

    KatalogDatei datei = KatalogDatei::oeffnen(pfad());
    TSatz satz;
    // The order covers a step to the very next record (7, 8), jumps back (8 to 2, 9 to 0) and a
    // jump forward (2 to 9).
    for (int index : {7, 8, 2, 9, 0}) {
        datei.positionieren(std::uint64_t(index));
        datei.naechsterLesen(satz);
        QCOMPARE(bytesVon(satz), inhalt.mid(index * Satz, Satz));
    }
    // The position just behind the last record is valid and does not throw; it is where appends
    // start.
    datei.positionieren(10);
    QVERIFY(datei.amEnde());
}

void TstKatalogDatei::ueberschreibenAnOrt()
{
    const QByteArray inhalt = rohSaetze(3);
    QVERIFY(schreibeDatei(pfad(), inhalt));
    const QByteArray neu = rohSatz("Neu", "Eins", 'n');

    KatalogDatei datei = KatalogDatei::oeffnen(pfad());
    TSatz satz;
    datei.naechsterLesen(satz); // fills the read-ahead, which the write must not leave stale
    datei.positionieren(1);
    datei.schreiben(satzAus(neu));
    // The reread goes through the same object on purpose. A newly opened one would have no earlier
    // read-ahead and could not show stale bytes.
    datei.positionieren(1);
    datei.naechsterLesen(satz);
    QCOMPARE(bytesVon(satz), neu);
    QCOMPARE(datei.anzahlSaetze(), std::uint64_t(3));
    datei.schliessen();

    // Also compares the neighbours, so a write that is misplaced or too long by even one byte
    // would show.
    QCOMPARE(dateiInhalt(pfad()), inhalt.left(Satz) + neu + inhalt.mid(2 * Satz));
}

void TstKatalogDatei::schreibfolge_data()
{
    QTest::addColumn<bool>("anhaengen");
    QTest::addColumn<QString>("dazwischen");
    QTest::addColumn<bool>("vorherGleich");
    QTest::addColumn<bool>("geschrieben");

    // Builds four rows for each of the two commands, with the outcome depending on what happens to
    // the file between the view's look and the command.
    for (const bool anhaengen : {true, false}) {
        const char *art = anhaengen ? "append" : "overwrite";
        QTest::addRow("%s, untouched", art) << anhaengen << "nichts" << true << true;
        // A foreign append does not stop the overwrite: record 1 still holds the bytes the caller
        // expects. Only vorherGleich turns false, since the file is no longer the one the view
        // saw.
        QTest::addRow("%s, appended meanwhile", art) << anhaengen << "angehaengt" << false << true;
        // The stand includes the modification time, so equal bytes and equal length alone do not
        // count as unchanged.
        QTest::addRow("%s, only the time changed", art) << anhaengen << "zeit" << false << true;
        // Same bytes in another file: the overwrite refuses, the append goes to the new file.
        QTest::addRow("%s, replaced meanwhile", art) << anhaengen << "ersetzt" << false << anhaengen;
    }
}

// A store command tells whether the file stood exactly as the view saw it and gives the stand
// it left: the one the next opening finds.
void TstKatalogDatei::schreibfolge()
{
    QFETCH(bool, anhaengen);
    QFETCH(QString, dazwischen);
    QFETCH(bool, vorherGleich);
    QFETCH(bool, geschrieben);
    const QByteArray inhalt = rohSaetze(3);
    QVERIFY(schreibeDatei(pfad(), inhalt));
    Dateistand ansicht;
    {
        // Takes the stand as a view would and closes the file again, because the commands below
        // open it themselves.
        KatalogDatei datei = KatalogDatei::oeffnen(pfad());
        ansicht = datei.stand();
        datei.schliessen();
    }
    // Follows what the file should hold, step by step: the start, then the foreign change, then
    // the command's own write if it took place.
    QByteArray erwartet = inhalt;
    if (dazwischen == "angehaengt") {
        (void)Dateibefehle::anhaengen(pfad(), satzAus(rohSatz("Fremd", "Eins")));
        erwartet += rohSatz("Fremd", "Eins");
    } else if (dazwischen == "zeit") {
        // The first entry is the access time, which is left alone, and the second the modification
        // time, set to a fixed moment in the past.
        const struct timespec zeiten[2] = {{0, UTIME_OMIT}, {1234567, 89}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(pfad()).constData(), zeiten, 0), 0);
    } else if (dazwischen == "ersetzt") {
        QVERIFY(schreibeDatei(pfad("neu.tmd"), inhalt));
        // The rename puts a different file with identical bytes under the same path, so only the
        // file's identity can reveal the exchange.
        QVERIFY(std::rename(QFile::encodeName(pfad("neu.tmd")).constData(), QFile::encodeName(pfad()).constData())
                == 0);
    }

    const QByteArray neu = rohSatz("Neu", "Zwei", 'n');
    Schreibfolge folge;
    if (anhaengen) {
        // The first stand is what the view saw, the second the one at which it found a catalogue.
        // The expected index is the record count before the write: 3 normally, 4 after the foreign
        // append.
        QCOMPARE(Dateibefehle::anhaengen(pfad(), satzAus(neu), ansicht, ansicht, {}, folge),
                 std::optional<std::uint64_t>(erwartet.size() / Satz));
        erwartet += neu;
    } else {
        // Takes the old record as well as the new one. A refusal is reported by returning false,
        // not by throwing, and leaves erwartet as it was.
        const bool ok = Dateibefehle::satzSchreiben(pfad(), 1, satzAus(inhalt.mid(Satz, Satz)), satzAus(neu), ansicht,
                                                    ansicht, folge);
        QCOMPARE(ok, geschrieben);
        if (ok)
            erwartet = erwartet.left(Satz) + neu + erwartet.mid(2 * Satz);
    }
    QCOMPARE(folge.vorherGleich, vorherGleich);
    QCOMPARE(dateiInhalt(pfad()), erwartet);
    KatalogDatei danach = KatalogDatei::oeffnen(pfad());
    // Holds in every row, the refused overwrite included: nachher describes the file as it is
    // after the command, whether or not anything was written.
    QVERIFY(danach.stand() == folge.nachher);
    QCOMPARE(folge.nachher.groesse, std::int64_t(erwartet.size()));
    danach.schliessen();
}

// Marking as the editor does it: read the record, change its category, write it back whole.
void TstKatalogDatei::markierterSatzBehaeltIndex()
{
    const QByteArray inhalt = rohSaetze(3);
    QVERIFY(schreibeDatei(pfad(), inhalt));
    {
        KatalogDatei datei = KatalogDatei::oeffnen(pfad());
        TSatz satz;
        datei.positionieren(1);
        datei.naechsterLesen(satz);
        satz.Kategorie.setzen(QStringLiteral("~L~"));
        // Reading moved the position on to record 2; without seeking back, the write would hit the
        // wrong record.
        datei.positionieren(1);
        datei.schreiben(satz);
        datei.schliessen();
    }
    QByteArray erwartet = inhalt;
    // Only the length byte and the three characters change. Whatever stood behind them in the old
    // category has to stay, so setting a shorter text must not clear the rest of the field.
    erwartet.replace(Satz, 4, "\x03~L~");
    QCOMPARE(dateiInhalt(pfad()), erwartet);

    KatalogDatei datei = KatalogDatei::oeffnen(pfad());
    QCOMPARE(datei.anzahlSaetze(), std::uint64_t(3));
    TSatz satz;
    for (int index = 0; index < 3; ++index) {
        datei.naechsterLesen(satz);
        // Deleting is a mark in the category, not a removal: the record is still read and counted,
        // and record 2 keeps its index.
        QCOMPARE(satz.istGeloescht(), index == 1);
        QCOMPARE(satz.ProgrammName.text(), QStringLiteral("Programm%1").arg(index));
    }
    // The new record goes to the end, at index 3; the slot of the marked record is not used again.
    datei.positionieren(datei.anzahlSaetze());
    datei.schreiben(satzAus(rohSatz("Neu", "Vier")));
    // The count follows the write on the same open object, without reopening.
    QCOMPARE(datei.anzahlSaetze(), std::uint64_t(4));
    datei.positionieren(3);
    datei.naechsterLesen(satz);
    QCOMPARE(satz.ProgrammName.text(), QStringLiteral("Vier"));
}

void TstKatalogDatei::schreibenScheitert_data()
{
    QTest::addColumn<int>("fehler");
    QTest::addColumn<int>("aufruf"); // the write that fails; those before and after it succeed
    // Upper limit in bytes for a single write call. Satz lets a record through in one call, while
    // 200 forces several and makes a half-written record possible.
    QTest::addColumn<int>("hoechstens");
    QTest::addColumn<bool>("anhaengen");
    QTest::addColumn<int>("rest"); // bytes of a torn end the append writes over
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("text");

    QTest::newRow("Platte voll") << ENOSPC << 1 << Satz << true << 0 << 112 << "E/A-Fehler 112";
    // There is no system error code here, just a write that gets nowhere. It is reported as 101,
    // unlike ENOSPC with 112.
    QTest::newRow("nichts geschrieben") << 0 << 1 << Satz << true << 0 << 101 << "Zu wenig Speicherplatz";
    // The first call puts 200 bytes behind the old end and the second fails, so the store has to
    // cut those 200 bytes off again.
    QTest::newRow("halb geschrieben, dann voll") << ENOSPC << 2 << 200 << true << 0 << 112 << "E/A-Fehler 112";
    QTest::newRow("Überschreiben, E/A-Fehler") << EIO << 1 << Satz << false << 0 << 5 << "E/A-Fehler 5";
    // The fragment's bytes come back where part of the record already stood over them.
    QTest::newRow("über einen Rest, halb geschrieben") << ENOSPC << 2 << 200 << true << 100 << 112 << "E/A-Fehler 112";
    QTest::newRow("über einen Rest, nichts geschrieben") << EIO << 1 << Satz << true << 422 << 5 << "E/A-Fehler 5";
}

// A failed append leaves no fragment behind: the file keeps its old length, and a torn end it
// was written over its old bytes.
void TstKatalogDatei::schreibenScheitert()
{
    QFETCH(int, fehler);
    QFETCH(int, aufruf);
    QFETCH(int, hoechstens);
    QFETCH(bool, anhaengen);
    QFETCH(int, rest);
    QFETCH(int, nummer);
    QFETCH(QString, text);

    // The qualified name is needed because the fetched variable rest hides the helper function of
    // the same name.
    const QByteArray inhalt = rohSaetze(2) + StoreTest::rest(rest);
    QVERIFY(schreibeDatei(pfad(), inhalt));
    {
        // Declared before datei and so destroyed after it: the file is still closed through this
        // object, and both are gone before the content is compared.
        InjektionsDateisystem fs;
        fs.scheitereBei(aufruf, fehler, InjektionsDateisystem::Schreiben);
        fs.schreibenHoechstens(std::size_t(hoechstens));
        KatalogDatei datei = KatalogDatei::oeffnen(pfad());
        // The append position is 2 even with a fragment behind the records, since the fragment
        // does not count as one.
        datei.positionieren(anhaengen ? 2 : 0);
        QCOMPARE_FEHLER(datei.schreiben(satzAus(rohSatz("Neu", "X"))), nummer, text);
        // Guards against an empty success: the planned failure must really have been reached.
        QVERIFY(fs.erreicht());
    }
    QCOMPARE(dateiInhalt(pfad()), inhalt);
}

// An overwrite that fails after part of the record is in the file puts the old bytes back.
void TstKatalogDatei::ueberschreibenHalbGeschrieben_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("Satz in der Mitte") << 1;
    // Overwriting the last record is no append: its old bytes come back, the length stays.
    QTest::newRow("letzter Satz") << 2;
}

void TstKatalogDatei::ueberschreibenHalbGeschrieben()
{
    QFETCH(int, index);
    const QByteArray inhalt = rohSaetze(3);
    QVERIFY(schreibeDatei(pfad(), inhalt));
    {
        InjektionsDateisystem fs;
        // With 200 bytes per call the first write changes the start of the record and the second
        // one fails. The limit also applies to the writes that put the old bytes back, so the
        // restoring has to cope with short writes too.
        fs.schreibenHoechstens(200);
        fs.scheitereBei(2, EIO, InjektionsDateisystem::Op::Schreiben);
        KatalogDatei datei = KatalogDatei::oeffnen(pfad());
        datei.positionieren(std::uint64_t(index));
        QCOMPARE_FEHLER(datei.schreiben(satzAus(rohSatz("Neu", "X"))), 5, QStringLiteral("E/A-Fehler 5"));
    }
    QCOMPARE(dateiInhalt(pfad()), inhalt);
}

void TstKatalogDatei::deskriptorNachFehler_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("nummer");

    const QByteArray satz = rohSaetze(1);
    // The one row without an injected failure: the 100 byte file opens normally, and the read
    // itself fails with 100.
    QTest::newRow("Lesen hinter dem Ende") << QByteArray(100, 'r') << int(FehlerDateisystem::Keine) << 100;
    QTest::newRow("Status") << satz << int(FehlerDateisystem::Status) << 5;
    QTest::newRow("Sperren") << satz << int(FehlerDateisystem::Sperren) << 5;
    QTest::newRow("Lesen") << satz << int(FehlerDateisystem::Lesen) << 5;
    QTest::newRow("Suchen") << satz << int(FehlerDateisystem::Suchen) << 5;
    QTest::newRow("Schreiben") << satz << int(FehlerDateisystem::Schreiben) << 5;
    QTest::newRow("Synchronisieren") << satz << int(FehlerDateisystem::Synchronisieren) << 5;
    QTest::newRow("Schliessen") << satz << int(FehlerDateisystem::Schliessen) << 5;
}

// An abandoned command closes the file; the next can open, rename and delete it.
void TstKatalogDatei::deskriptorNachFehler()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(int, op);
    QFETCH(int, nummer);
    QVERIFY(schreibeDatei(pfad(), inhalt));

    const int deskriptoren = offeneDeskriptoren();
    try {
        // One sequence of calls serves all rows, and op decides which step breaks. On the way to
        // the handler datei is destroyed first and fs after it, so cleaning up still runs through
        // the failing file system.
        FehlerDateisystem fs(FehlerDateisystem::Op(op), EIO);
        KatalogDatei datei = KatalogDatei::oeffnen(pfad());
        TSatz satz;
        datei.naechsterLesen(satz);
        datei.positionieren(0);
        // Writes back the record just read, so the sequence exercises a write without needing new
        // content.
        datei.schreiben(satz);
        datei.schliessen();
        QFAIL("kein DateiFehler");
    } catch (const DateiFehler &f) {
        QCOMPARE(f.nummer(), nummer);
    }
    // Holds for the row in which closing itself fails, too: even then no descriptor may be left
    // over.
    QCOMPARE(offeneDeskriptoren(), deskriptoren);

    // The failing file system went out of scope with the try block, so this open works under
    // normal conditions.
    KatalogDatei::oeffnen(pfad()).schliessen();
    QVERIFY(QFile::rename(pfad(), pfad("neu.tmd")));
    QVERIFY(QFile::remove(pfad("neu.tmd")));
}

void TstKatalogDatei::erzeugen_data()
{
    QTest::addColumn<QString>("name");
    // Serves as both the starting content and the expected one. When it is empty no file is made
    // beforehand, and a newly created file must be empty as well.
    QTest::addColumn<QByteArray>("vorher");
    QTest::addColumn<QString>("verknuepfung"); // `name` is a link to this, when given
    QTest::addColumn<int>("nummer");
    QTest::addColumn<bool>("erzeugt");

    QTest::newRow("erzeugt eine neue") << "neu.tmd" << QByteArray() << QString() << 0 << true;
    // Another program created the file since the user was asked: it is opened, not emptied.
    QTest::newRow("Datei kam dazwischen") << "k.tmd" << rohSaetze(3) << QString() << 0 << false;
    QTest::newRow("Ordner fehlt") << "kein/k.tmd" << QByteArray() << QString() << 3 << false;
    // The link exists but its target does not: the target is created through the link, and the
    // link is not replaced by a file.
    QTest::newRow("Verknüpfung ins Leere") << "link.tmd" << QByteArray() << "ziel.tmd" << 0 << true;
}

void TstKatalogDatei::erzeugen()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, vorher);
    QFETCH(QString, verknuepfung);
    QFETCH(int, nummer);
    QFETCH(bool, erzeugt);
    if (!vorher.isEmpty())
        QVERIFY(schreibeDatei(pfad(name), vorher));
    if (!verknuepfung.isEmpty())
        QVERIFY(QFile::link(verknuepfung, pfad(name)));

    const int deskriptoren = offeneDeskriptoren();
    if (nummer == 0) {
        // True means this call made the file; false means it was already there and has kept its
        // content.
        QCOMPARE(Dateibefehle::erzeugen(pfad(name)), erzeugt);
        QCOMPARE(dateiInhalt(pfad(name)), vorher);
    } else {
        QCOMPARE_FEHLER((void)Dateibefehle::erzeugen(pfad(name)), nummer, DateiFehler::textFuer(nummer));
        QVERIFY(!QFile::exists(pfad(name)));
    }
    if (!verknuepfung.isEmpty()) {
        QCOMPARE(QFileInfo(pfad(name)).symLinkTarget(), pfad(verknuepfung));
        QVERIFY(QFileInfo(pfad(verknuepfung)).isFile());
    }
    QCOMPARE(offeneDeskriptoren(), deskriptoren);
}

// A failure after the file was made removes that file, and only that one: a link the user
// made to it stays.
void TstKatalogDatei::erzeugenScheitert()
{
    QVERIFY(QFile::link(QStringLiteral("ziel.tmd"), pfad(QStringLiteral("link.tmd"))));
    {
        // The sync fails once the file exists, so the command has to undo its own creation before
        // it reports the error.
        FehlerDateisystem fs(FehlerDateisystem::Synchronisieren, EIO);
        QCOMPARE_FEHLER((void)Dateibefehle::erzeugen(pfad(QStringLiteral("link.tmd"))), 5, "E/A-Fehler 5");
    }
    // The created file lay at the link's target, so the cleanup has to remove ziel.tmd and not the
    // path it was called with.
    QVERIFY(!QFile::exists(pfad(QStringLiteral("ziel.tmd"))));
    QCOMPARE(QFileInfo(pfad(QStringLiteral("link.tmd"))).symLinkTarget(), pfad(QStringLiteral("ziel.tmd")));
}

void TstKatalogDatei::geschlosseneDatei()
{
    QVERIFY(schreibeDatei(pfad(), rohSaetze(2)));
    KatalogDatei datei = KatalogDatei::oeffnen(pfad());
    datei.schliessen();
    TSatz satz;
    QCOMPARE_FEHLER(datei.naechsterLesen(satz), 103, "E/A-Fehler 103");
    QCOMPARE_FEHLER(datei.schreiben(satz), 103, "E/A-Fehler 103");
    // Closing twice is an error like any other use of a closed file, so a caller must call
    // schliessen() no more than once.
    QCOMPARE_FEHLER(datei.schliessen(), 103, "E/A-Fehler 103");
}

namespace {

// How many bytes the store reads, and nothing fails.
class LeseZaehler : public PruefDateisystem {
public:
    long long lesen(int fd, void *z, std::size_t n) override
    {
        const long long r = PruefDateisystem::lesen(fd, z, n);
        // End of file (0) and errors (negative) must not change the sum.
        if (r > 0)
            gelesen += r;
        return r;
    }
    long long gelesen = 0;

protected:
    bool scheitert(Op) override { return false; }
};

// Works on its own copy, so gut can be reused for the next row. The position must lie inside the
// data.
QByteArray mitByte(QByteArray roh, int stelle, unsigned char wert)
{
    roh[stelle] = static_cast<char>(wert);
    return roh;
}

} // namespace

void TstKatalogDatei::keinKatalog_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("stelle"); // empty: a catalogue

    // A valid record whose single bytes the rows below spoil. 255 is the largest length one length
    // byte can state, so the long text fills its field completely.
    const QByteArray gut
        = satzVonHand({"Tools", "Zip", QByteArray(255, 'b'), "Linux", "1.0", "Netz", "0", "01.02.2003"});
    QTest::newRow("leer") << QByteArray() << QString();
    QTest::newRow("zwei Sätze, jedes Feld voll") << gut + gut << QString();
    // Records are numbered from 0, so the fault in the second one is reported as "Satz 1".
    QTest::newRow("Kategorie zu lang im zweiten Satz")
        << gut + mitByte(gut, 0, 31) << QStringLiteral("Satz 1, Längenbyte von Kategorie");
    QTest::newRow("Datum zu lang") << mitByte(gut, 412, 11) + gut << QStringLiteral("Satz 0, Längenbyte von Datum");
    // Two length bytes are wrong here; the one at the lower offset, 396, is reported and not the
    // one at 412.
    QTest::newRow("Preis vor Datum") << mitByte(mitByte(gut, 412, 200), 396, 16)
                                     << QStringLiteral("Satz 0, Längenbyte von Preis");
    // The first character lands on the length byte of Kategorie: 'Z' is 90, more than the field
    // can hold.
    QTest::newRow("Textdatei") << QByteArray("Zeile eins einer Notiz\n").repeated(40)
                               << QStringLiteral("Satz 0, Längenbyte von Kategorie");
    // The two lines are 24 and 11 bytes long, 35 together and less than one record, so the check
    // has to look at the fragment too. 'P' gives a length of 80.
    QTest::newRow("CSV kürzer als ein Satz")
        << QByteArray("ProgrammName;Kategorie\r\nZip;Tools\r\n")
        << QStringLiteral("Rest von 35 Bytes nach dem letzten ganzen Satz, Längenbyte von Kategorie");
    // A torn end that begins a record keeps the file a catalogue; a length byte beyond the
    // fragment is not looked at.
    QTest::newRow("Satz mit angerissenem Ende") << gut + gut.left(318) << QString();
    // One byte longer than the fragment in the row before, so the length byte at offset 318 is
    // just inside and its value 31 counts.
    QTest::newRow("Rest mit zu langem Betriebssystem")
        << gut + mitByte(gut, 318, 31).left(319)
        << QStringLiteral("Rest von 319 Bytes nach dem letzten ganzen Satz, Längenbyte von Betriebssystem");
}

// Only a catalogue is written: every write refuses another file before touching a byte of it.
void TstKatalogDatei::keinKatalog()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, stelle);
    QVERIFY(schreibeDatei(pfad(), inhalt));
    {
        KatalogDatei datei = KatalogDatei::oeffnen(pfad());
        const Katalogerkennung e = Katalogerkennung::pruefen(datei);
        QCOMPARE(e.katalog(), stelle.isEmpty());
        QCOMPARE(e.stelle(), stelle);
        datei.schliessen();
    }
    if (stelle.isEmpty())
        return;
    const QString meldung = QStringLiteral("Die Datei %1 ist kein Talmiro-Katalog.").arg(pfad());
    const TSatz neu = satzAus(rohSatz("Neu", "Eins", '\0'));
    // Turns each outcome into a string. A DateiFehler gets a prefix, so it cannot equal the
    // expected message: the refusal must come as a plain Fehler, not as a failed file access.
    const auto verweigert = [&](const std::function<void()> &schreiben) {
        try {
            schreiben();
        } catch (const DateiFehler &f) {
            return QStringLiteral("DateiFehler ") + f.text();
        } catch (const Fehler &f) {
            return f.text();
        }
        return QStringLiteral("geschrieben");
    };
    Schreibfolge folge;
    QCOMPARE(verweigert([&] { (void)Dateibefehle::anhaengen(pfad(), neu); }), meldung);
    QCOMPARE(verweigert([&] { (void)Ergaenzung::anhaengen(pfad(), std::vector<TSatz>{neu, neu}); }), meldung);
    // The old record passed in matches the start of the file, padded with zeros if the file is
    // shorter. A refusal then comes from the catalogue check and not from a record that differs.
    QCOMPARE(verweigert([&] {
                 (void)Dateibefehle::satzSchreiben(pfad(), 0, satzAus(inhalt.left(Satz).leftJustified(Satz, '\0')), neu,
                                                   Dateistand{});
             }),
             meldung);
    // A stand the view saw, but not as a catalogue, is checked again.
    Dateistand stand;
    {
        KatalogDatei datei = KatalogDatei::oeffnen(pfad());
        stand = datei.stand();
        datei.schliessen();
    }
    QCOMPARE(verweigert([&] { (void)Dateibefehle::anhaengen(pfad(), neu, stand, Dateistand{}, {}, folge); }), meldung);
    // Checked once after all four attempts, so a byte changed by any of them would show.
    QCOMPARE(dateiInhalt(pfad()), inhalt);
}

// The window's writes into a file unchanged since the view found it a catalogue read no more
// than the record they replace; any other stand is read in full first.
void TstKatalogDatei::gepruefterStandWirdNichtGelesen()
{
    // Large enough that a full read cannot be mistaken for reading a single record.
    const QByteArray inhalt = rohSaetze(3000);
    QVERIFY(schreibeDatei(pfad(), inhalt));
    Dateistand stand;
    {
        KatalogDatei datei = KatalogDatei::oeffnen(pfad());
        stand = datei.stand();
        datei.schliessen();
    }
    const TSatz neu = satzAus(rohSatz("Neu", "Eins", '\0'));
    Schreibfolge folge;
    {
        LeseZaehler fs;
        QVERIFY(Dateibefehle::satzSchreiben(pfad(), 7, satzAus(inhalt.mid(7 * Satz, Satz)), neu, stand, stand, folge));
        QVERIFY(fs.gelesen <= Satz);
        // The overwrite changed the file's stand. Passing the old one on would make the append
        // treat the file as changed and read it in full.
        stand = folge.nachher;
        (void)Dateibefehle::anhaengen(pfad(), neu, stand, stand, {}, folge);
        // The counter was not reset, so this limit covers both commands together.
        QVERIFY(fs.gelesen <= Satz);
    }
    {
        LeseZaehler fs;
        (void)Dateibefehle::anhaengen(pfad(), neu, folge.nachher, Dateistand{}, {}, folge);
        // The same current stand, but with an empty one for the catalogue check, makes the command
        // read everything; the file is by now one record longer than inhalt.
        QVERIFY(fs.gelesen >= inhalt.size());
    }
    QCOMPARE(dateiInhalt(pfad()),
             inhalt.left(7 * Satz) + bytesVon(neu) + inhalt.mid(8 * Satz) + bytesVon(neu) + bytesVon(neu));
}

void TstKatalogDatei::verknuepfungImGemeinsamenOrdner_data()
{
    // The rows write their modes with the suffix u because Qt Test expects the type of the value
    // to match that of the column.
    QTest::addColumn<unsigned>("ordnerRechte"); // of the folder that holds the link
    QTest::addColumn<QString>("besitzer");      // of the link: "eigen", "ordner" or "fremd"
    QTest::addColumn<bool>("zielDa");
    QTest::addColumn<bool>("gefolgt");

    // 01777 is the sticky bit plus full rights for everyone. A link is refused only if both hold
    // for its folder and it belongs neither to the user nor to the folder's owner.
    QTest::newRow("eigene Verknüpfung in /tmp") << 01777u << "eigen" << true << true;
    QTest::newRow("Verknüpfung des Ordnerbesitzers") << 01777u << "ordner" << true << true;
    QTest::newRow("fremde Verknüpfung in /tmp") << 01777u << "fremd" << true << false;
    QTest::newRow("fremde Verknüpfung ins Leere in /tmp") << 01777u << "fremd" << false << false;
    QTest::newRow("eigene Verknüpfung ins Leere in /tmp") << 01777u << "eigen" << false << true;
    QTest::newRow("fremde Verknüpfung, Ordner nicht klebend") << 0777u << "fremd" << true << true;
    QTest::newRow("fremde Verknüpfung ins Leere, Ordner nicht klebend") << 0777u << "fremd" << false << true;
    // Sticky, but others may not write (the last digit is 5), so the foreign link is followed.
    QTest::newRow("fremde Verknüpfung, klebend, nicht für alle schreibbar") << 01775u << "fremd" << true << true;
}

// Links are followed as the kernel's fs.protected_symlinks would: in a sticky folder everyone
// may write to, another user's link leads nowhere, for reading, writing and creating alike.
void TstKatalogDatei::verknuepfungImGemeinsamenOrdner()
{
    QFETCH(unsigned, ordnerRechte);
    QFETCH(QString, besitzer);
    QFETCH(bool, zielDa);
    QFETCH(bool, gefolgt);
    QVERIFY(QDir(m_ordner->path()).mkdir(QStringLiteral("tmp")));
    const QString ziel = pfad(QStringLiteral("ziel.tmd"));
    const QString link = pfad(QStringLiteral("tmp/x.tmd"));
    QVERIFY(QFile::link(ziel, link));
    const QByteArray inhalt = rohSaetze(2);
    if (zielDa)
        QVERIFY(schreibeDatei(ziel, inhalt));

    // Three different users, so "eigen", "ordner" and "fremd" cannot coincide. The folder belongs
    // to user 0, as /tmp usually does.
    constexpr unsigned Ich = 1000, Ordnerbesitzer = 0, Fremder = 1001;
    // Reports the owners and rights set here to the store, so the rule can be tested without root.
    BesitzerDateisystem fs;
    fs.alsNutzer(Ich);
    fs.ordner(pfad(QStringLiteral("tmp")), ordnerRechte, Ordnerbesitzer);
    fs.verknuepfungVon(link, besitzer == "eigen" ? Ich : besitzer == "ordner" ? Ordnerbesitzer : Fremder);

    const QString verweigert = DateiFehler::textFuer(5);
    const TSatz neu = satzAus(rohSatz("Neu", "Eins", '\0'));
    // Without a target there is nothing to read or append to, so these rows try only the creation.
    if (!zielDa) {
        if (gefolgt) {
            QVERIFY(Dateibefehle::erzeugen(link));
            QCOMPARE(dateiInhalt(ziel), QByteArray());
        } else {
            QCOMPARE_FEHLER((void)Dateibefehle::erzeugen(link), 5, verweigert);
            // exists() follows links, so this looks for a file at the target; the link itself is
            // checked separately below.
            QVERIFY(!QFileInfo::exists(ziel));
        }
        QVERIFY(QFileInfo(link).isSymLink());
        return;
    }
    if (gefolgt) {
        KatalogDatei datei = KatalogDatei::oeffnen(link);
        QCOMPARE(datei.anzahlSaetze(), std::uint64_t(2));
        datei.schliessen();
        QCOMPARE(Dateibefehle::anhaengen(link, neu), std::uint64_t(2));
        // The append must reach the target through the link.
        QCOMPARE(dateiInhalt(ziel), inhalt + bytesVon(neu));
    } else {
        QCOMPARE_FEHLER((void)KatalogDatei::oeffnen(link), 5, verweigert);
        QCOMPARE_FEHLER((void)Dateibefehle::anhaengen(link, neu), 5, verweigert);
        QCOMPARE_FEHLER((void)Ergaenzung::anhaengen(link, std::vector<TSatz>{neu}), 5, verweigert);
        // After three refusals the target still has its old bytes, so none of the commands wrote
        // before checking the link.
        QCOMPARE(dateiInhalt(ziel), inhalt);
    }
    QVERIFY(QFileInfo(link).isSymLink());
}

// The same on the real file system: a folder like /tmp and a link given to another user, which
// only root can do.
void TstKatalogDatei::fremdeVerknuepfungInEchtemTmp()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a link to another user");
    QVERIFY(QDir(m_ordner->path()).mkdir(QStringLiteral("tmp")));
    // Set separately because the mode of a newly made folder is limited by the umask, and mkdir()
    // here asks for no sticky bit.
    QCOMPARE(::chmod(QFile::encodeName(pfad(QStringLiteral("tmp"))).constData(), 01777), 0);
    const QString ziel = pfad(QStringLiteral("ziel.tmd"));
    const QByteArray inhalt = rohSaetze(2);
    QVERIFY(schreibeDatei(ziel, inhalt));
    const QString link = pfad(QStringLiteral("tmp/x.tmd"));
    const QString insLeere = pfad(QStringLiteral("tmp/y.tmd"));
    QVERIFY(QFile::link(ziel, link));
    QVERIFY(QFile::link(pfad(QStringLiteral("neu.tmd")), insLeere));
    for (const QString &l : {link, insLeere})
        QCOMPARE(::lchown(QFile::encodeName(l).constData(), 4321, 4321), 0);

    const QString verweigert = DateiFehler::textFuer(5);
    // The result must be the same whether the kernel's own link protection is on or off.
    QCOMPARE_FEHLER((void)KatalogDatei::oeffnen(link), 5, verweigert);
    QCOMPARE_FEHLER((void)Dateibefehle::anhaengen(link, satzAus(rohSatz("Neu", "Eins"))), 5, verweigert);
    QCOMPARE_FEHLER((void)Dateibefehle::erzeugen(insLeere), 5, verweigert);
    QCOMPARE(dateiInhalt(ziel), inhalt);
    QVERIFY(!QFileInfo::exists(pfad(QStringLiteral("neu.tmd"))));
}

// Supplies a main() without an application object. The moc output is included after it because a
// class with Q_OBJECT defined in a .cpp file needs its meta object code in the same translation
// unit.
QTEST_APPLESS_MAIN(TstKatalogDatei)
#include "tst_katalogdatei.moc"
