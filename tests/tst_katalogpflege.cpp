/*
 * Exercises compaction, copying, deletion, moving to the trash and the undo of a compaction on
 * real files in a temporary folder, mostly by comparing bytes and folder listings before and
 * after. The substitute file systems are never passed to the code under test: they act from their
 * construction to the end of their block, which is why many tests open a block around the command
 * and check after it. Compaction has two steps, vorbereiten and then ersetzen, whose result can
 * later undo it. Compaction reports failure by an exception, while copying and deleting return
 * false.
 */
#include "store/DateiFehler.h"
#include "store/Dateibefehle.h"
#include "store/Ergaenzung.h"
#include "store/KatalogDatei.h"
#include "store/KatalogPflege.h"
#include "store/Verdichtung.h"

#include "BesitzerDateisystem.h"
#include "EigenesHeim.h"
#include "FehlerDateisystem.h"
#include "InjektionsDateisystem.h"
#include "SicherungsDateisystem.h"
#include "StoreTestHilfe.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace StoreTest;

namespace {

// The category "~L~" is what makes the record count as deleted; the number in the name only keeps
// several such records apart.
QByteArray markiert(int nummer)
{
    return rohSatz("~L~", "Weg" + QByteArray::number(nummer), 'm');
}

// Keeps the twelve mode bits, so set-ID and sticky bits count as well as read, write and execute.
// It follows links, and a failed stat leaves the zeroed structure and gives 0, which matches none
// of the modes the tests expect.
unsigned rechteVon(const QString &pfad)
{
    struct stat info {};
    ::stat(QFile::encodeName(pfad).constData(), &info);
    return info.st_mode & 07777;
}

} // namespace

class TstKatalogPflege : public QObject {
    Q_OBJECT

private slots:
    void init();

    void verdichten_data();
    void verdichten();
    void verdichtenScheitert_data();
    void verdichtenScheitert();
    void verwerfenEntferntTempDatei();
    void verdichtenDurchVerknuepfung();

    void kopieren_data();
    void kopieren();
    void kopierenAufSichSelbst_data();
    void kopierenAufSichSelbst();
    void kopierenScheitert_data();
    void kopierenScheitert();
    void kopierenSchreibgeschuetzteQuelle();

    void kopierenUeberVerknuepfungInsLeere();
    void nurKatalogeWerdenErsetzt_data();
    void nurKatalogeWerdenErsetzt();

    void ersetzenBehaelt_data();
    void ersetzenBehaelt();
    void ersetzenVerweigert_data();
    void ersetzenVerweigert();

    void loeschen_data();
    void loeschen();

    void umbenennenDauerhaft_data();
    void umbenennenDauerhaft();

    void sicherung_data();
    void sicherung();
    void sicherungScheitert_data();
    void sicherungScheitert();
    void zurueckspielen_data();
    void zurueckspielen();
    void inPapierkorb_data();
    void inPapierkorb();

private:
    // The order matters: the data rows store these values as the integers 0 to 2, which are cast
    // back here, and the table in name() is indexed by the same integers. A new command has to be
    // added in all of these places.
    enum class Ersetzer { Verdichten, SpeichernUnter, Import };
    // Replaces k.tmd by the command; a failure throws (that of "Speichern unter..." as a Fehler
    // without text, since it reports only that it failed).
    void ersetzen(Ersetzer ersetzer);
    QString quelle() const { return m_quelle.filePath(QStringLiteral("quelle.tmd")); }
    QTemporaryDir m_quelle; // the source of "Speichern unter...", outside the folder looked at

    QString pfad(const QString &name = QStringLiteral("k.tmd")) const { return m_ordner->filePath(name); }

    // Replaced before each data row, so no row sees files another one left.
    std::unique_ptr<QTemporaryDir> m_ordner;
};

// The assignment destroys the folder of the preceding row, and QTemporaryDir removes it with its
// contents.
void TstKatalogPflege::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
}

void TstKatalogPflege::verdichten_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<bool>("leer");
    QTest::addColumn<QByteArray>("erwartet");
    QTest::addColumn<QByteArray>("restSicherung"); // NAME.rest afterwards; empty: none

    // The names are one letter long because the test later compares a whole name with a single
    // byte of the expected content.
    const QByteArray a = rohSatz("Tools", "A"), b = rohSatz("Spiele", "B", 'b'), c = rohSatz("Tools", "C", 'c');
    QTest::newRow("leere Datei") << QByteArray() << true << QByteArray() << QByteArray();
    // 422 bytes are less than one record, so there is nothing to compact; the bytes stay in the
    // catalogue and are not set aside as a torn end.
    QTest::newRow("kürzer als ein Satz") << rest(422) << true << rest(422) << QByteArray();
    // A catalogue without marked records is still rewritten and still gets a backup; only one
    // without a whole record yields no compaction.
    QTest::newRow("nichts markiert") << a + b + c << false << a + b + c << QByteArray();
    QTest::newRow("alles markiert") << markiert(0) + markiert(1) + markiert(2) << false << QByteArray() << QByteArray();
    QTest::newRow("gemischt") << markiert(0) + a + markiert(1) + markiert(2) + b + c + markiert(3) << false << a + b + c
                              << QByteArray();
    // A torn end goes with the marked records, kept beside the catalogue.
    QTest::newRow("gemischt mit Rest") << a + markiert(0) + b + rest(100) << false << a + b << rest(100);
    QTest::newRow("nichts markiert, Rest") << a + rest(1) << false << a << rest(1);
}

// Step 1 leaves the catalogue alone and builds the new content beside it; step 2 puts it in
// place, records whole and in their old order, and keeps the replaced file as its backup.
void TstKatalogPflege::verdichten()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(bool, leer);
    QFETCH(QByteArray, erwartet);
    QFETCH(QByteArray, restSicherung);
    QVERIFY(schreibeDatei(pfad(), inhalt));

    // An empty optional means that no whole record was found. In that case the folder must still
    // hold the catalogue alone, without a temporary file.
    std::optional<Verdichtung> verdichtung = Verdichtung::vorbereiten(pfad());
    QCOMPARE(!verdichtung, leer);
    QCOMPARE(dateiInhalt(pfad()), inhalt);
    if (leer) {
        QCOMPARE(ordnerInhalt(m_ordner->path()), QStringList{"k.tmd"});
        return;
    }
    const QStringList zwischendurch = ordnerInhalt(m_ordner->path());
    QCOMPARE(zwischendurch.size(), 2);
    // The catalogue sorts before its temporary file, so the second entry is the new content. It
    // stands in the same folder because a rename cannot cross file systems.
    QVERIFY(QRegularExpression("^k\\.tmd\\.tmp-[A-Za-z0-9]{6}$").match(zwischendurch[1]).hasMatch());

    // The size is 0 without a torn end; for the row with rest(100) it is 100, and those bytes must
    // reappear in the .rest file.
    QCOMPARE(verdichtung->fragmentGroesse(), std::size_t(restSicherung.size()));
    QCOMPARE(verdichtung->ersetzen().sicherungsPfad(), pfad("k.tmd~"));
    QCOMPARE(dateiInhalt(pfad()), erwartet);
    // The backup is the whole old file, its torn end included.
    QCOMPARE(dateiInhalt(pfad("k.tmd~")), inhalt);
    if (restSicherung.isEmpty()) {
        QCOMPARE(ordnerInhalt(m_ordner->path()), (QStringList{"k.tmd", "k.tmd~"}));
    } else {
        QCOMPARE(ordnerInhalt(m_ordner->path()), (QStringList{"k.tmd", "k.tmd.rest", "k.tmd~"}));
        QCOMPARE(dateiInhalt(pfad("k.tmd.rest")), restSicherung);
        QCOMPARE(verdichtung->fragmentSicherung(), pfad("k.tmd.rest"));
    }

    // Reads the result back through the catalogue reader as well, record by record. For record 1
    // the letter compared lies at Satz + 32, the first character of its name. If everything was
    // marked, the loop does not run, but the empty file must still open.
    KatalogDatei datei = KatalogDatei::oeffnen(pfad());
    TSatz satz;
    for (int index = 0; index < erwartet.size() / Satz; ++index) {
        datei.positionieren(std::uint64_t(index));
        datei.naechsterLesen(satz);
        QVERIFY(!satz.istGeloescht());
        QCOMPARE(satz.ProgrammName.text(), QString::fromLatin1(erwartet.mid(index * Satz + 32, 1)));
    }
}

void TstKatalogPflege::verdichtenScheitert_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("fehler");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("text");

    // Two live records, a marked one and another live one: there is something to drop, and live
    // content on both sides of it.
    const QByteArray gemischt = rohSaetze(2) + markiert(0) + rohSaetze(1);
    using F = FehlerDateisystem;
    // The number does not settle the text: EACCES and EIO both give 5, but one reads as access
    // denied and the other as an I/O error. ENOSPC gives 112, while a write failing with error 0
    // gives 101 and the text about too little space.
    QTest::newRow("Katalog gesperrt") << gemischt << int(F::Oeffnen) << EAGAIN << 32 << "E/A-Fehler 32";
    QTest::newRow("Ordner nicht beschreibbar")
        << gemischt << int(F::NeuErzeugen) << EACCES << 5 << "Dateizugriff verweigert";
    QTest::newRow("Rechte nicht übertragbar")
        << gemischt << int(F::RechteSetzen) << EPERM << 5 << "Dateizugriff verweigert";
    QTest::newRow("Lesen") << gemischt << int(F::Lesen) << EIO << 5 << "E/A-Fehler 5";
    QTest::newRow("Platte voll") << gemischt << int(F::Schreiben) << ENOSPC << 112 << "E/A-Fehler 112";
    QTest::newRow("nichts geschrieben") << gemischt << int(F::Schreiben) << 0 << 101 << "Zu wenig Speicherplatz";
    QTest::newRow("Synchronisieren") << gemischt << int(F::Synchronisieren) << EIO << 5 << "E/A-Fehler 5";
    QTest::newRow("Schliessen") << gemischt << int(F::Schliessen) << EIO << 5 << "E/A-Fehler 5";
    // The first rename is the backup's.
    const QString ohneSicherung
        = QStringLiteral("Die Sicherungskopie %1 konnte nicht angelegt werden (%2); die Datei bleibt unverändert");
    // The "@" is exchanged for the catalogue's path only in the test, since the temporary folder
    // is not known here; "@~" thus becomes the path of the backup.
    QTest::newRow("Umbenennen verweigert")
        << gemischt << int(F::Umbenennen) << EACCES << 5 << ohneSicherung.arg("@~", "Dateizugriff verweigert");
    QTest::newRow("Umbenennen, Datei belegt")
        << gemischt << int(F::Umbenennen) << EBUSY << 32 << ohneSicherung.arg("@~", "E/A-Fehler 32");
}

// Whichever step fails, the catalogue stays as it was, byte for byte, and nothing is left
// beside it.
void TstKatalogPflege::verdichtenScheitert()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(int, op);
    QFETCH(int, fehler);
    QFETCH(int, nummer);
    QFETCH(QString, text);
    QVERIFY(schreibeDatei(pfad(), inhalt));

    // Counted before the command and again after the file system is gone, so a descriptor left
    // open on an error path shows up.
    const int deskriptoren = offeneDeskriptoren();
    {
        FehlerDateisystem fs(FehlerDateisystem::Op(op), fehler);
        // Both steps stand in one try block, since some operations fail while the content is
        // prepared and others only at the replacement. Leaving it destroys the compaction, so its
        // temporary file must be gone when the folder is listed.
        try {
            std::optional<Verdichtung> verdichtung = Verdichtung::vorbereiten(pfad());
            QVERIFY(verdichtung);
            verdichtung->ersetzen();
            QFAIL("kein DateiFehler");
        } catch (const DateiFehler &f) {
            QCOMPARE(f.nummer(), nummer);
            QCOMPARE(f.text(), QString(text).replace(QLatin1Char('@'), pfad()));
        }
        QCOMPARE(ordnerInhalt(m_ordner->path()), QStringList{"k.tmd"});
    }
    QCOMPARE(dateiInhalt(pfad()), inhalt);
    QCOMPARE(offeneDeskriptoren(), deskriptoren);
}

// A compaction the user never completes leaves nothing behind; a moved one still completes.
void TstKatalogPflege::verwerfenEntferntTempDatei()
{
    const QByteArray inhalt = rohSaetze(2) + markiert(0);
    QVERIFY(schreibeDatei(pfad(), inhalt));

    // Destroying the unfinished compaction is what removes its temporary file; no separate cancel
    // call is needed.
    Verdichtung::vorbereiten(pfad()).reset();
    QCOMPARE(ordnerInhalt(m_ordner->path()), QStringList{"k.tmd"});
    QCOMPARE(dateiInhalt(pfad()), inhalt);

    // The moved-from object dies at the end of the inner block. Two entries in the folder
    // afterwards prove that its destructor left the temporary file to the new owner; otherwise the
    // replacement would have nothing to put in place.
    std::optional<Verdichtung> verschoben;
    {
        std::optional<Verdichtung> erste = Verdichtung::vorbereiten(pfad());
        verschoben.emplace(std::move(*erste));
    }
    QCOMPARE(ordnerInhalt(m_ordner->path()).size(), 2);
    verschoben->ersetzen();
    QCOMPARE(dateiInhalt(pfad()), rohSaetze(2));
    QCOMPARE(ordnerInhalt(m_ordner->path()), (QStringList{"k.tmd", "k.tmd~"}));
}

// Through a link the file itself is compacted, keeping its permissions, and its backup stands
// beside it; the link stays a link.
void TstKatalogPflege::verdichtenDurchVerknuepfung()
{
    // The real file lies in a folder of its own, so the listing shows whether the backup was put
    // beside it or beside the link.
    QVERIFY(QDir(m_ordner->path()).mkdir("echt"));
    const QString echt = pfad("echt/k.tmd");
    QVERIFY(schreibeDatei(echt, markiert(0) + rohSaetze(1)));
    QVERIFY(::chmod(QFile::encodeName(echt).constData(), 0640) == 0);
    QVERIFY(QFile::link(echt, pfad("link.tmd")));

    Verdichtung::vorbereiten(pfad("link.tmd"))->ersetzen();

    QVERIFY(QFileInfo(pfad("link.tmd")).isSymLink());
    QCOMPARE(dateiInhalt(echt), rohSaetze(1));
    QCOMPARE(rechteVon(echt), 0640u);
    QCOMPARE(ordnerInhalt(pfad("echt")), (QStringList{"k.tmd", "k.tmd~"}));
}

void TstKatalogPflege::kopieren_data()
{
    QTest::addColumn<bool>("zielDa");
    QTest::newRow("neues Ziel") << false;
    QTest::newRow("bestehendes Ziel") << true;
}

// Byte for byte, marked records and meaningless bytes included; an existing target keeps its
// permissions and stays beside the copy as its backup.
void TstKatalogPflege::kopieren()
{
    QFETCH(bool, zielDa);
    // The source has 702 records and the existing target 1000, so bytes of the old target left
    // behind the copy would show in the comparison.
    const QByteArray inhalt = rohSaetze(700) + markiert(0) + rohSaetze(1); // more than one block
    QVERIFY(schreibeDatei(pfad(), inhalt));
    if (zielDa) {
        QVERIFY(schreibeDatei(pfad("ziel.tmd"), rohSaetze(1000)));
        // The unusual mode 0604 tells kept permissions from those a newly created file would
        // normally get.
        QVERIFY(::chmod(QFile::encodeName(pfad("ziel.tmd")).constData(), 0604) == 0);
    }

    QVERIFY(KatalogPflege::kopieren(pfad(), pfad("ziel.tmd")));

    QCOMPARE(dateiInhalt(pfad("ziel.tmd")), inhalt);
    QCOMPARE(dateiInhalt(pfad()), inhalt);
    if (zielDa) {
        QCOMPARE(rechteVon(pfad("ziel.tmd")), 0604u);
        QCOMPARE(dateiInhalt(pfad("ziel.tmd~")), rohSaetze(1000));
        QCOMPARE(ordnerInhalt(m_ordner->path()), (QStringList{"k.tmd", "ziel.tmd", "ziel.tmd~"}));
    } else {
        QCOMPARE(ordnerInhalt(m_ordner->path()), (QStringList{"k.tmd", "ziel.tmd"}));
    }
}

void TstKatalogPflege::kopierenAufSichSelbst_data()
{
    QTest::addColumn<QString>("ziel");
    QTest::newRow("gleicher Pfad") << "k.tmd";
    QTest::newRow("mit ./") << "./k.tmd";
    // The %1 is filled with the name of the temporary folder: for a folder called "abc" the target
    // becomes ".../abc/../abc/k.tmd", the source again.
    QTest::newRow("mit ../") << "../%1/k.tmd";
    QTest::newRow("doppelter Schrägstrich") << "sub//../k.tmd";
    QTest::newRow("symbolische Verknüpfung") << "symlink.tmd";
    // A hard link has a path of its own even after all links and dots are resolved, so comparing
    // paths is not enough here; the files themselves must be recognised as the same.
    QTest::newRow("harte Verknüpfung") << "hardlink.tmd";
    QTest::newRow("Ordner über Verknüpfung") << "ordnerlink/k.tmd";
}

// Fails before anything is written: no temporary file is even created.
void TstKatalogPflege::kopierenAufSichSelbst()
{
    QFETCH(QString, ziel);
    const QByteArray inhalt = rohSaetze(2) + markiert(0);
    QVERIFY(schreibeDatei(pfad(), inhalt));
    // The folder must exist for "sub//../k.tmd" to resolve at all.
    QVERIFY(QDir(m_ordner->path()).mkdir("sub"));
    QVERIFY(QFile::link(pfad(), pfad("symlink.tmd")));
    QVERIFY(::link(QFile::encodeName(pfad()).constData(), QFile::encodeName(pfad("hardlink.tmd")).constData()) == 0);
    QVERIFY(QFile::link(m_ordner->path(), pfad("ordnerlink")));
    const QStringList vorher = ordnerInhalt(m_ordner->path());
    const QString zielPfad = m_ordner->path() + '/' + ziel.arg(QFileInfo(m_ordner->path()).fileName());

    // Created without a failing operation, it serves here only to count calls. A copy that started
    // and then cleaned up would leave the same folder, but not the same counts.
    FehlerDateisystem fs;
    QVERIFY(!KatalogPflege::kopieren(pfad(), zielPfad));
    QCOMPARE(fs.aufrufe(FehlerDateisystem::NeuErzeugen), 0);
    QCOMPARE(fs.aufrufe(FehlerDateisystem::Schreiben), 0);
    QCOMPARE(dateiInhalt(pfad()), inhalt);
    QCOMPARE(ordnerInhalt(m_ordner->path()), vorher);
}

void TstKatalogPflege::kopierenScheitert_data()
{
    QTest::addColumn<QString>("quelle");
    QTest::addColumn<QString>("ziel");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("fehler");

    using F = FehlerDateisystem;
    // The first three rows fail through their paths alone and need no injected error.
    QTest::newRow("Ordner fehlt") << "k.tmd"
                                  << "kein/ziel.tmd" << int(F::Keine) << 0;
    QTest::newRow("Ziel ist ein Ordner") << "k.tmd"
                                         << "sub" << int(F::Keine) << 0;
    QTest::newRow("Quelle fehlt") << "fehlt.tmd"
                                  << "ziel.tmd" << int(F::Keine) << 0;
    QTest::newRow("Quelle gesperrt") << "k.tmd"
                                     << "ziel.tmd" << int(F::LesendOeffnen) << EAGAIN;
    QTest::newRow("Ordner nicht beschreibbar") << "k.tmd"
                                               << "ziel.tmd" << int(F::NeuErzeugen) << EACCES;
    QTest::newRow("Lesen") << "k.tmd"
                           << "ziel.tmd" << int(F::Lesen) << EIO;
    QTest::newRow("Platte voll") << "k.tmd"
                                 << "ziel.tmd" << int(F::Schreiben) << ENOSPC;
    QTest::newRow("nichts geschrieben") << "k.tmd"
                                        << "ziel.tmd" << int(F::Schreiben) << 0;
    QTest::newRow("Synchronisieren") << "k.tmd"
                                     << "ziel.tmd" << int(F::Synchronisieren) << EIO;
    QTest::newRow("Umbenennen") << "k.tmd"
                                << "ziel.tmd" << int(F::Umbenennen) << EACCES;
}

// A failed copy leaves source and existing target as they were and nothing beside them.
void TstKatalogPflege::kopierenScheitert()
{
    QFETCH(QString, quelle);
    QFETCH(QString, ziel);
    QFETCH(int, op);
    QFETCH(int, fehler);
    // Source and target differ in length, 3 records against 5, so a target that was replaced or
    // cut short cannot pass for the old one.
    const QByteArray inhalt = rohSaetze(3), alt = rohSaetze(5);
    QVERIFY(schreibeDatei(pfad(), inhalt));
    QVERIFY(schreibeDatei(pfad("ziel.tmd"), alt));
    QVERIFY(QDir(m_ordner->path()).mkdir("sub"));
    const QStringList vorher = ordnerInhalt(m_ordner->path());

    const int deskriptoren = offeneDeskriptoren();
    {
        FehlerDateisystem fs(FehlerDateisystem::Op(op), fehler);
        QVERIFY(!KatalogPflege::kopieren(pfad(quelle), pfad(ziel)));
    }
    QCOMPARE(offeneDeskriptoren(), deskriptoren);
    QCOMPARE(dateiInhalt(pfad()), inhalt);
    QCOMPARE(dateiInhalt(pfad("ziel.tmd")), alt);
    QCOMPARE(ordnerInhalt(m_ordner->path()), vorher);
    // When the target is a folder, the copy must not be placed inside it either.
    QVERIFY(ordnerInhalt(pfad("sub")).isEmpty());
}

// Copying only reads the source.
void TstKatalogPflege::kopierenSchreibgeschuetzteQuelle()
{
    const QByteArray inhalt = rohSaetze(2);
    QVERIFY(schreibeDatei(pfad(), inhalt));
    // Root passes over ordinary permission bits, so the guard says whether the protection takes
    // effect. With it in force, a copy that opened its source for writing would fail.
    Schreibschutz schutz(pfad());
    if (!schutz.wirksam())
        QSKIP("this file system cannot make a file read-only for root");

    QVERIFY(KatalogPflege::kopieren(pfad(), pfad("ziel.tmd")));
    QCOMPARE(dateiInhalt(pfad("ziel.tmd")), inhalt);
}

void TstKatalogPflege::loeschen_data()
{
    QTest::addColumn<bool>("vorhanden");
    QTest::addColumn<int>("fehler");
    QTest::addColumn<bool>("schreibgeschuetzt");
    QTest::addColumn<bool>("erfolg");

    QTest::newRow("vorhandene Datei") << true << 0 << false << true;
    QTest::newRow("fehlende Datei") << false << 0 << false << false;
    QTest::newRow("Löschen verweigert") << true << EACCES << false << false;
    // Whoever runs the program, root included.
    QTest::newRow("ohne Schreibrecht") << true << 0 << true << false;
}

void TstKatalogPflege::loeschen()
{
    QFETCH(bool, vorhanden);
    QFETCH(int, fehler);
    QFETCH(bool, schreibgeschuetzt);
    QFETCH(bool, erfolg);
    if (vorhanden)
        QVERIFY(schreibeDatei(pfad(), rohSaetze(1)));
    if (schreibgeschuetzt)
        QVERIFY(::chmod(QFile::encodeName(pfad()).constData(), 0444) == 0);

    {
        // The error number also decides whether an operation fails at all: with 0 the rows run
        // without an injected failure.
        FehlerDateisystem fs(fehler ? FehlerDateisystem::Loeschen : FehlerDateisystem::Keine, fehler);
        QCOMPARE(KatalogPflege::loeschen(pfad()), erfolg);
    }
    // The file may remain only if it was there and the deletion failed; for the row with a missing
    // file both sides are false.
    QCOMPARE(QFile::exists(pfad()), vorhanden && !erfolg);
}

// A link that leads nowhere stays a link: the copy is written where it points.
void TstKatalogPflege::kopierenUeberVerknuepfungInsLeere()
{
    QVERIFY(schreibeDatei(pfad(), rohSaetze(2)));
    // The link holds a relative name, which counts from the folder of the link and not from the
    // working directory.
    QVERIFY(QFile::link(QStringLiteral("ziel.tmd"), pfad("link.tmd")));
    // The name counts as taken although the file behind it does not exist; a plain existence test
    // follows the link and would say no.
    QVERIFY(KatalogPflege::zielBelegt(pfad("link.tmd")).value());

    QVERIFY(KatalogPflege::kopieren(pfad(), pfad("link.tmd")));
    QCOMPARE(QFileInfo(pfad("link.tmd")).symLinkTarget(), pfad("ziel.tmd"));
    QCOMPARE(dateiInhalt(pfad("ziel.tmd")), rohSaetze(2));
    // Nothing was replaced, so there is no backup in the list.
    QCOMPARE(ordnerInhalt(m_ordner->path()), (QStringList{"k.tmd", "link.tmd", "ziel.tmd"}));
}

void TstKatalogPflege::nurKatalogeWerdenErsetzt_data()
{
    QTest::addColumn<bool>("verdichten"); // else a copy of k.tmd onto the target
    QTest::addColumn<QString>("ziel");    // the compacted catalogue or the copy's target
    QTest::addColumn<QString>("fehler");  // what compaction fails with; "@" stands for the target

    const QString keinKatalog = QStringLiteral("Die Datei @ ist kein Talmiro-Katalog.");
    // For compaction the text tells the reasons apart: wrong content or a refused link. Copying
    // returns only false, so its rows carry no text.
    QTest::newRow("verdichten einer Textdatei") << true << "notizen.txt" << keinKatalog;
    QTest::newRow("verdichten einer CSV kürzer als ein Satz") << true << "kurz.csv" << keinKatalog;
    QTest::newRow("verdichten durch eine fremde Verknüpfung in /tmp") << true << "tmp/fremd.tmd"
                                                                      << "Dateizugriff verweigert";
    QTest::newRow("Speichern unter auf eine Textdatei") << false << "notizen.txt" << QString();
    QTest::newRow("Speichern unter auf eine CSV") << false << "kurz.csv" << QString();
    QTest::newRow("Speichern unter durch eine fremde Verknüpfung in /tmp") << false << "tmp/fremd.tmd" << QString();
    QTest::newRow("Speichern unter durch eine fremde Verknüpfung ins Leere") << false << "tmp/leer.tmd" << QString();
}

// A file that is no catalogue, or one reached through another user's link in a shared folder,
// is never replaced: the folder stays as it was, byte for byte.
void TstKatalogPflege::nurKatalogeWerdenErsetzt()
{
    QFETCH(bool, verdichten);
    QFETCH(QString, ziel);
    QFETCH(QString, fehler);
    QVERIFY(schreibeDatei(pfad(), rohSaetze(3) + markiert(1)));
    QByteArray notizen;
    // The 200 lines make 4292 bytes, longer than a record, while the CSV file has only 35. Both
    // must be refused, so neither a sufficient length nor a missing whole record may decide alone.
    for (int i = 1; i <= 200; ++i)
        notizen += "Zeile " + QByteArray::number(i) + " der Notizen\n";
    QVERIFY(schreibeDatei(pfad("notizen.txt"), notizen));
    QVERIFY(schreibeDatei(pfad("kurz.csv"), "ProgrammName;Kategorie\r\nZip;Tools\r\n"));
    // The file behind the link is a proper catalogue, so its content gives no reason for the
    // refusal; only the way to it does.
    QVERIFY(schreibeDatei(pfad("opfer.tmd"), rohSaetze(2) + markiert(2)));
    QVERIFY(QDir(m_ordner->path()).mkdir(QStringLiteral("tmp")));
    QVERIFY(QFile::link(pfad("opfer.tmd"), pfad("tmp/fremd.tmd")));
    QVERIFY(QFile::link(pfad("fehlt.tmd"), pfad("tmp/leer.tmd")));
    // Presents the folder as a sticky one open to everyone and owned by user 0, and its links as
    // those of user 4321. This way the case can be tested without root or a second account.
    BesitzerDateisystem fs;
    fs.ordner(pfad("tmp"), 01777, 0);
    fs.verknuepfungVon(pfad("tmp/fremd.tmd"), 4321);
    fs.verknuepfungVon(pfad("tmp/leer.tmd"), 4321);
    // Notes names together with contents in hexadecimal. A listing alone would miss a file
    // overwritten in place, and the subfolder is listed separately so that changes beside the
    // links are seen too.
    const auto abbild = [&] {
        QStringList a;
        QStringList namen = ordnerInhalt(m_ordner->path());
        for (const QString &name : ordnerInhalt(pfad("tmp")))
            namen << QStringLiteral("tmp/") + name;
        for (const QString &name : namen)
            a << name + QLatin1Char('=') + QString::fromLatin1(dateiInhalt(pfad(name)).toHex());
        return a;
    };
    const QStringList vorher = abbild();

    if (verdichten) {
        try {
            std::optional<Verdichtung> v = Verdichtung::vorbereiten(pfad(ziel));
            QFAIL("verdichtet");
        } catch (const Fehler &f) {
            QCOMPARE(f.text(), QString(fehler).replace(QLatin1Char('@'), pfad(ziel)));
        }
    } else {
        QVERIFY(!KatalogPflege::kopieren(pfad(), pfad(ziel)));
    }
    QCOMPARE(abbild(), vorher);
}

void TstKatalogPflege::ersetzenBehaelt_data()
{
    QTest::addColumn<bool>("verdichten"); // else a copy onto an existing target
    QTest::addColumn<QString>("fall");
    for (const bool v : {true, false}) {
        const char *befehl = v ? "Verdichten" : "Kopie";
        QTest::addRow("%s, Besitzer und Gruppe", befehl) << v << "besitzer";
        QTest::addRow("%s, erweiterte Attribute", befehl) << v << "attribute";
        QTest::addRow("%s, Name von 250 Bytes", befehl) << v << "langerName";
    }
}

// The replacement keeps what the replaced file had, and its temporary name fits beside any name
// the file system allows.
void TstKatalogPflege::ersetzenBehaelt()
{
    QFETCH(bool, verdichten);
    QFETCH(QString, fall);
    // Each "ä" takes two bytes in UTF-8, so the name has 123 * 2 + 4 = 250 bytes. With the usual
    // limit of 255, the backup's "~" still fits, but an appended suffix such as ".tmp-" and six
    // characters would need 261, so the temporary name has to be shortened.
    const QString name
        = fall == "langerName" ? QString(123, QChar(u'ä')) + QStringLiteral(".tmd") : QStringLiteral("z.tmd");
    if (fall == "langerName")
        QCOMPARE(QFile::encodeName(name).size(), 250);
    const QString ziel = pfad(name);
    QVERIFY(schreibeDatei(ziel, rohSaetze(2) + markiert(0)));
    if (!verdichten)
        QVERIFY(schreibeDatei(pfad(), rohSaetze(5)));
    const QByteArray zielNativ = QFile::encodeName(ziel);
    if (fall == "besitzer") {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another owner");
        QVERIFY(::chown(zielNativ.constData(), 1234, 2345) == 0);
    } else if (fall == "attribute") {
        // The value is stored as five bytes without a closing zero; the zeroed buffer used for
        // reading it back supplies that.
        if (::setxattr(zielNativ.constData(), "user.talmiro", "Notiz", 5, 0) != 0)
            QSKIP("this file system keeps no extended attributes");
    }

    if (verdichten)
        Verdichtung::vorbereiten(ziel)->ersetzen();
    else
        QVERIFY(KatalogPflege::kopieren(pfad(), ziel));

    QCOMPARE(dateiInhalt(ziel), verdichten ? rohSaetze(2) : rohSaetze(5));
    struct stat info {};
    QVERIFY(::stat(zielNativ.constData(), &info) == 0);
    if (fall == "besitzer") {
        QCOMPARE(info.st_uid, uid_t(1234));
        QCOMPARE(info.st_gid, gid_t(2345));
    } else if (fall == "attribute") {
        char wert[16] = {};
        QCOMPARE(::getxattr(zielNativ.constData(), "user.talmiro", wert, sizeof wert), ssize_t(5));
        QCOMPARE(QByteArray(wert), QByteArray("Notiz"));
    }
    // Compaction leaves the catalogue and its backup, 2 entries; copying has the source k.tmd as
    // well, so 3.
    QCOMPARE(ordnerInhalt(m_ordner->path()).size(), verdichten ? 2 : 3); // the backup beside it
}

void TstKatalogPflege::ersetzenVerweigert_data()
{
    QTest::addColumn<bool>("verdichten");
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("text");
    const QString zweiNamen
        = QStringLiteral("Die Datei hat mehrere Namen (harte Verknüpfungen) und wird nicht ersetzt");
    QTest::newRow("Verdichten, zweiter Name") << true << "zweiterName" << zweiNamen;
    QTest::newRow("Kopie, zweiter Name") << false << "zweiterName" << QString();
    QTest::newRow("Verdichten, ohne Schreibrecht") << true << "ohneSchreibrecht"
                                                   << "Dateizugriff verweigert";
    // The copy rows have no text, as copying reports its refusal only by returning false.
    QTest::newRow("Kopie, ohne Schreibrecht") << false << "ohneSchreibrecht" << QString();
}

// A replacement by rename would split a file with a second name (the other name would keep the
// old content) and would overwrite a file its owner made read-only: neither happens.
void TstKatalogPflege::ersetzenVerweigert()
{
    QFETCH(bool, verdichten);
    QFETCH(QString, fall);
    QFETCH(QString, text);
    const QByteArray alt = rohSaetze(2) + markiert(0);
    QVERIFY(schreibeDatei(pfad("z.tmd"), alt));
    // The source for the copy is written in the compaction rows too, so the later listing has the
    // same shape for both commands.
    QVERIFY(schreibeDatei(pfad(), rohSaetze(5)));
    if (fall == "zweiterName")
        QVERIFY(::link(QFile::encodeName(pfad("z.tmd")).constData(), QFile::encodeName(pfad("zweiter.tmd")).constData())
                == 0);
    else
        QVERIFY(::chmod(QFile::encodeName(pfad("z.tmd")).constData(), 0444) == 0);
    // Taken after the second name is made, so that it belongs to the expected state.
    const QStringList vorher = ordnerInhalt(m_ordner->path());

    // The read-only file may be refused in either step, the second name only in ersetzen; one
    // handler around both accepts either place, and the text tells them apart.
    if (verdichten) {
        try {
            // A second name is looked at right before the rename, under the lock.
            std::optional<Verdichtung> v = Verdichtung::vorbereiten(pfad("z.tmd"));
            QVERIFY(v);
            v->ersetzen();
            QFAIL("no failure");
        } catch (const Fehler &f) {
            QCOMPARE(f.text(), text);
        }
    } else {
        QVERIFY(!KatalogPflege::kopieren(pfad(), pfad("z.tmd")));
    }
    QCOMPARE(dateiInhalt(pfad("z.tmd")), alt);
    // Both names must still show the old content; after a replacement by rename only this one
    // would.
    if (fall == "zweiterName")
        QCOMPARE(dateiInhalt(pfad("zweiter.tmd")), alt);
    QCOMPARE(ordnerInhalt(m_ordner->path()), vorher);
}

void TstKatalogPflege::umbenennenDauerhaft_data()
{
    QTest::addColumn<QString>("befehl");
    QTest::newRow("Verdichten") << "verdichten";
    QTest::newRow("Kopie, neues Ziel") << "kopieNeu";
    QTest::newRow("Kopie, vorhandenes Ziel") << "kopieVorhanden";
}

// The rename that puts a file in place is made durable in its folder right away, with the
// backup's rename before it in the same folder: a crash after the command must not bring the old
// content back.
void TstKatalogPflege::umbenennenDauerhaft()
{
    QFETCH(QString, befehl);
    QVERIFY(schreibeDatei(pfad(), rohSaetze(2) + markiert(0)));
    if (befehl == "kopieVorhanden")
        QVERIFY(schreibeDatei(pfad("ziel.tmd"), rohSaetze(1)));

    InjektionsDateisystem fs;
    if (befehl == "verdichten")
        Verdichtung::vorbereiten(pfad())->ersetzen();
    else
        QVERIFY(KatalogPflege::kopieren(pfad(), pfad("ziel.tmd")));

    const QList<PruefDateisystem::Op> &ops = fs.protokoll();
    // A new target needs one rename, the temporary file into place. Where a file is replaced there
    // are two, the backup's first and then that of the new content.
    QCOMPARE(ops.count(PruefDateisystem::Umbenennen), befehl == "kopieNeu" ? 1 : 2);
    // Only the descriptor that held the temporary file's lock is let go in between.
    qsizetype danach = ops.lastIndexOf(PruefDateisystem::Umbenennen) + 1;
    // Reading with value() gives a default instead of failing at the end of the list, so the loop
    // stops even if nothing follows the rename.
    while (ops.value(danach) == PruefDateisystem::Loslassen)
        ++danach;
    QCOMPARE(ops.value(danach), PruefDateisystem::OrdnerSynchronisieren);
}

// Gives the three commands one way to fail, so the backup tests can run the same checks over all
// of them. Compaction and import throw on their own; only the copy's false has to be turned into
// an exception.
void TstKatalogPflege::ersetzen(Ersetzer ersetzer)
{
    switch (ersetzer) {
    case Ersetzer::Verdichten: Verdichtung::vorbereiten(pfad())->ersetzen(); break;
    case Ersetzer::SpeichernUnter:
        // The source is written anew with 4 records each time, which differs from the 4 of the
        // catalogue in that none is marked.
        if (!schreibeDatei(quelle(), rohSaetze(4)) || !KatalogPflege::kopieren(quelle(), pfad()))
            throw Fehler(QString());
        break;
    case Ersetzer::Import: Ergaenzung::anhaengen(pfad(), {TSatz()}); break;
    }
}

namespace {

// Labels the data rows; the argument must be 0 to 2, as there is no range check.
const char *name(int ersetzer)
{
    static const char *const namen[] = {"Verdichten", "Speichern unter", "Import"};
    return namen[ersetzer];
}

// An attribute that is missing, unsupported or longer than the 16 bytes of the buffer gives an
// empty array, so a lost attribute fails the comparison instead of stopping the test.
QByteArray attributVon(const QString &pfad)
{
    char wert[16] = {};
    const ssize_t n = ::getxattr(QFile::encodeName(pfad).constData(), "user.talmiro", wert, sizeof wert);
    return n < 0 ? QByteArray() : QByteArray(wert, int(n));
}

// Uses lstat, so a symbolic link would show its own inode and not that of its target: a backup
// made as such a link could not pass for a second name. A missing file gives 0.
ino_t knotenVon(const QString &pfad)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(pfad).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

void TstKatalogPflege::sicherung_data()
{
    QTest::addColumn<int>("ersetzer");
    QTest::addColumn<int>("verknuepfen"); // errno of the hard link; 0: it is made
    for (int e = 0; e < 3; ++e) {
        QTest::addRow("%s, zweiter Name über ältere Sicherung", name(e)) << e << 0;
        // These three errors mean that a hard link cannot be had here, and the command falls back
        // to a copy. Other errors, such as EIO in the failure test, end the command instead.
        QTest::addRow("%s, keine harten Verknüpfungen: Kopie", name(e)) << e << EPERM;
        QTest::addRow("%s, Dateisystem ohne Verknüpfungen: Kopie", name(e)) << e << EOPNOTSUPP;
        QTest::addRow("%s, anderes Gerät: Kopie", name(e)) << e << EXDEV;
    }
}

// The file a command replaces stays beside the catalogue as NAME~, over an older backup: a
// second name of it where the file system allows, else a copy of its bytes that has its owner
// and group, its permission bits and its extended attributes as well.
void TstKatalogPflege::sicherung()
{
    QFETCH(int, ersetzer);
    QFETCH(int, verknuepfen);
    const QByteArray vorher = rohSaetze(3) + markiert(0);
    QVERIFY(schreibeDatei(pfad(), vorher));
    // The mode 02640 includes the set-group-ID bit, so a copy that carried over only the lower
    // nine bits would be noticed.
    QVERIFY(::chmod(QFile::encodeName(pfad()).constData(), 02640) == 0);
    QVERIFY(schreibeDatei(pfad("k.tmd~"), "alt"));
    const bool mitAttribut = ::setxattr(QFile::encodeName(pfad()).constData(), "user.talmiro", "Notiz", 5, 0) == 0;
    const ino_t alt = knotenVon(pfad());
    // The owner is only pretended by the substitute file system, so the test needs no root. That
    // is also why the backup's owner is asked for inside the block, while the substitute still
    // exists.
    const SicherungsDateisystem::Besitz fremd{4711, 4712};
    {
        SicherungsDateisystem fs;
        fs.dateiVon(pfad(), fremd);
        fs.verknuepfenScheitert(verknuepfen);
        ersetzen(Ersetzer(ersetzer));
        QCOMPARE(fs.besitzVon(pfad("k.tmd~")), fremd);
    }
    QCOMPARE(dateiInhalt(pfad("k.tmd~")), vorher);
    // A second name has the old file's inode. A copy is made while the old file still exists and
    // so must have another one; the comparison therefore proves which of the two ways was taken.
    QCOMPARE(knotenVon(pfad("k.tmd~")) == alt, verknuepfen == 0);
    QCOMPARE(rechteVon(pfad("k.tmd~")), 02640u);
    QCOMPARE(ordnerInhalt(m_ordner->path()), (QStringList{"k.tmd", "k.tmd~"}));
    // Skipped only here at the end, so all other checks still run on a file system without
    // attributes.
    if (!mitAttribut)
        QSKIP("this file system keeps no extended attributes");
    QCOMPARE(attributVon(pfad("k.tmd~")), QByteArray("Notiz"));
}

void TstKatalogPflege::sicherungScheitert_data()
{
    QTest::addColumn<int>("ersetzer");
    QTest::addColumn<int>("verknuepfen"); // errno of the hard link; 0: it is made
    QTest::addColumn<int>("op");          // fails during the backup
    QTest::addColumn<int>("fehler");
    QTest::addColumn<QString>("grund");
    using S = SicherungsDateisystem;
    for (int e = 0; e < 3; ++e) {
        // EIO on the hard link does not lead to a copy: the backup counts as failed at once,
        // without a second injected error.
        QTest::addRow("%s, harte Verknüpfung scheitert", name(e)) << e << EIO << int(S::Keine) << 0 << "E/A-Fehler 5";
        QTest::addRow("%s, Kopie, Platte voll", name(e))
            << e << EPERM << int(S::BereichKopieren) << ENOSPC << "E/A-Fehler 112";
        QTest::addRow("%s, Kopie, Besitzer nicht übertragbar", name(e))
            << e << EPERM << int(S::BesitzerSetzen) << EPERM << "Dateizugriff verweigert";
        QTest::addRow("%s, Kopie, Attribute nicht übertragbar", name(e))
            << e << EPERM << int(S::AttributeUebertragen) << EIO << "E/A-Fehler 5";
        QTest::addRow("%s, Kopie nicht dauerhaft", name(e))
            << e << EPERM << int(S::Synchronisieren) << EIO << "E/A-Fehler 5";
        // Here the link succeeds, and what fails is the rename that would put it over the older
        // backup.
        QTest::addRow("%s, Umbenennen der Sicherung", name(e)) << e << 0 << int(S::Umbenennen) << EIO << "E/A-Fehler 5";
    }
}

// A backup that cannot be made stops the command before anything is replaced, and says so: the
// catalogue and the older backup stay as they were, and nothing of the command is left.
void TstKatalogPflege::sicherungScheitert()
{
    QFETCH(int, ersetzer);
    QFETCH(int, verknuepfen);
    QFETCH(int, op);
    QFETCH(int, fehler);
    QFETCH(QString, grund);
    const QByteArray vorher = rohSaetze(3) + markiert(0);
    QVERIFY(schreibeDatei(pfad(), vorher));
    QVERIFY(schreibeDatei(pfad("k.tmd~"), "alt"));
    // Taken before the substitute file system is set up and compared after it is gone, so both
    // moments see the same surroundings.
    const int deskriptoren = offeneDeskriptoren();
    QString text;
    {
        SicherungsDateisystem fs;
        fs.dateiVon(pfad(), {4711, 4712});
        fs.verknuepfenScheitert(verknuepfen);
        fs.scheitereAb(SicherungsDateisystem::Op(op), fehler);
        try {
            ersetzen(Ersetzer(ersetzer));
            QFAIL("replaced");
        } catch (const Fehler &f) {
            // Kept for the check after the block. For "Speichern unter" the exception carries no
            // text, so only the state of the files is compared there.
            text = f.text();
        }
    }
    if (Ersetzer(ersetzer) != Ersetzer::SpeichernUnter)
        QCOMPARE(text, QStringLiteral("Die Sicherungskopie %1 konnte nicht angelegt werden (%2); die Datei bleibt "
                                      "unverändert")
                           .arg(pfad("k.tmd~"), grund));
    // The old backup must survive along with the catalogue: it may be given up only once the new
    // one is complete. Exactly two names in the folder also rule out a leftover temporary file.
    QCOMPARE(dateiInhalt(pfad()), vorher);
    QCOMPARE(dateiInhalt(pfad("k.tmd~")), QByteArray("alt"));
    QCOMPARE(ordnerInhalt(m_ordner->path()), (QStringList{"k.tmd", "k.tmd~"}));
    QCOMPARE(offeneDeskriptoren(), deskriptoren);
}

void TstKatalogPflege::zurueckspielen_data()
{
    QTest::addColumn<int>("verknuepfen"); // errno of the backup's hard link; 0: it is made
    QTest::addColumn<QString>("danach");  // what happens between the compaction and its undo
    QTest::addColumn<bool>("zurueck");

    QTest::newRow("unverändert") << 0 << "" << true;
    QTest::newRow("unverändert, Sicherung als Kopie") << EOPNOTSUPP << "" << true;
    QTest::newRow("Satz angehängt") << 0 << "anhaengen" << false;
    QTest::newRow("Satz überschrieben") << 0 << "ueberschreiben" << false;
    QTest::newRow("gekürzt") << 0 << "kuerzen" << false;
    // Compacting again finds nothing marked and writes the same bytes, but into another file with
    // a new backup, so the undo must refuse although the content is equal.
    QTest::newRow("anderswo verdichtet") << 0 << "verdichten" << false;
    QTest::newRow("Datei ersetzt") << 0 << "ersetzen" << false;
    QTest::newRow("Katalog gelöscht") << 0 << "loeschen" << false;
    QTest::newRow("Sicherung entfernt") << 0 << "sicherungLoeschen" << false;
    QTest::newRow("Sicherung ersetzt") << 0 << "sicherungErsetzen" << false;
    QTest::newRow("schon zurückgespielt") << 0 << "zurueck" << false;
}

// The compaction's undo puts the backup back in the catalogue's place, the very file with its
// bytes, only while the catalogue is exactly the file the compaction wrote and the backup the
// file it kept; otherwise it writes nothing.
void TstKatalogPflege::zurueckspielen()
{
    QFETCH(int, verknuepfen);
    QFETCH(QString, danach);
    QFETCH(bool, zurueck);
    const QByteArray vorher = rohSaetze(2) + markiert(0) + rohSaetze(1);
    QVERIFY(schreibeDatei(pfad(), vorher));
    QVERIFY(::chmod(QFile::encodeName(pfad()).constData(), 0640) == 0);
    std::optional<Wiederherstellung> rueckweg;
    {
        SicherungsDateisystem fs;
        fs.verknuepfenScheitert(verknuepfen);
        // The return value of ersetzen is the only handle for the undo. It outlives the substitute
        // file system, so the undo itself runs on the real one.
        rueckweg = Verdichtung::vorbereiten(pfad())->ersetzen();
    }
    // Noted before anything else happens, to show later that the undo moved the backup itself into
    // place instead of writing its bytes anew.
    const ino_t sicherung = knotenVon(pfad("k.tmd~"));
    const QByteArray verdichtet = dateiInhalt(pfad());

    const QByteArray neu = rohSatz("Neu", "Anderswo", 'n');
    TSatz satz;
    // Fills the record straight from its bytes on disk, which requires that its size in memory is
    // exactly Satz.
    std::memcpy(&satz, neu.constData(), Satz);
    const auto nativ = [](const QString &p) { return QFile::encodeName(p); };
    if (danach == "anhaengen") {
        Dateibefehle::anhaengen(pfad(), satz);
    } else if (danach == "ueberschreiben") {
        TSatz erster;
        std::memcpy(&erster, verdichtet.constData(), Satz);
        // Overwriting takes the record expected at the index and the state of the file, so both
        // are read from the compacted catalogue right before the call.
        const Dateistand stand = KatalogDatei::oeffnen(pfad()).stand();
        QVERIFY(Dateibefehle::satzSchreiben(pfad(), 0, erster, satz, stand));
        // Another writer's stamp, also when the write fell in the same tick of the clock.
        const timespec zeiten[2] = {{0, UTIME_OMIT}, {1234567, 0}};
        QVERIFY(::utimensat(AT_FDCWD, nativ(pfad()).constData(), zeiten, 0) == 0);
    } else if (danach == "kuerzen") {
        // The compacted catalogue has three records, of which the first remains.
        QVERIFY(::truncate(nativ(pfad()).constData(), Satz) == 0);
    } else if (danach == "verdichten") {
        Verdichtung::vorbereiten(pfad())->ersetzen();
    } else if (danach == "ersetzen") {
        // Same bytes, another file: the content alone must not be enough for the undo. The case of
        // the replaced backup does the same to the other file.
        QVERIFY(schreibeDatei(pfad("neu.tmd"), verdichtet));
        QVERIFY(::rename(nativ(pfad("neu.tmd")).constData(), nativ(pfad()).constData()) == 0);
    } else if (danach == "loeschen") {
        QVERIFY(QFile::remove(pfad()));
    } else if (danach == "sicherungLoeschen") {
        QVERIFY(QFile::remove(pfad("k.tmd~")));
    } else if (danach == "sicherungErsetzen") {
        QVERIFY(schreibeDatei(pfad("neu~"), vorher));
        QVERIFY(::rename(nativ(pfad("neu~")).constData(), nativ(pfad("k.tmd~")).constData()) == 0);
    } else if (danach == "zurueck") {
        // The first undo must succeed and uses up the backup, so the second call finds neither the
        // compacted file nor a backup.
        QVERIFY(rueckweg->zurueckspielen());
    }
    // The picture is taken after the interference and before the undo, since a refused undo has to
    // preserve what the other writer left, not the state after the compaction. A deleted file is
    // noted as empty; the listing tells it from one that is really empty.
    const QStringList abbild = ordnerInhalt(m_ordner->path());
    const QByteArray katalog = QFile::exists(pfad()) ? dateiInhalt(pfad()) : QByteArray();
    const QByteArray sicherungJetzt = QFile::exists(pfad("k.tmd~")) ? dateiInhalt(pfad("k.tmd~")) : QByteArray();

    QCOMPARE(rueckweg->zurueckspielen(), zurueck);
    if (zurueck) {
        QCOMPARE(dateiInhalt(pfad()), vorher);
        QCOMPARE(knotenVon(pfad()), sicherung);
        QCOMPARE(rechteVon(pfad()), 0640u);
        // The backup's name is gone because the file itself was moved to the catalogue's place.
        QCOMPARE(ordnerInhalt(m_ordner->path()), QStringList{"k.tmd"});
        return;
    }
    QCOMPARE(ordnerInhalt(m_ordner->path()), abbild);
    QCOMPARE(QFile::exists(pfad()) ? dateiInhalt(pfad()) : QByteArray(), katalog);
    QCOMPARE(QFile::exists(pfad("k.tmd~")) ? dateiInhalt(pfad("k.tmd~")) : QByteArray(), sicherungJetzt);
}

void TstKatalogPflege::inPapierkorb_data()
{
    QTest::addColumn<bool>("papierkorb"); // a trash can be had
    QTest::addColumn<bool>("schreibgeschuetzt");
    QTest::addColumn<int>("ergebnis");
    using E = KatalogPflege::Papierkorbergebnis;
    QTest::newRow("Papierkorb") << true << false << int(E::Verschoben);
    // A missing trash has a result of its own, separate from a failure, so a caller can tell the
    // two cases apart.
    QTest::newRow("kein Papierkorb") << false << false << int(E::KeinPapierkorb);
    QTest::newRow("ohne Schreibrecht") << true << true << int(E::Gescheitert);
}

// Into the trash of the desktop (here a home of the test's own), where the file manager finds
// it; where there is none, or for a file that must not be deleted, the file stays.
void TstKatalogPflege::inPapierkorb()
{
    QFETCH(bool, papierkorb);
    QFETCH(bool, schreibgeschuetzt);
    QFETCH(int, ergebnis);
    // The home trash serves a file on the home's file system.
    const EigenesHeim heim;
    QVERIFY(schreibeDatei(pfad(), rohSaetze(2)));
    // As with deletion, the file's own missing write permission must stop the move, although the
    // folder would allow it.
    if (schreibgeschuetzt)
        QVERIFY(::chmod(QFile::encodeName(pfad()).constData(), 0444) == 0);

    KatalogPflege::Papierkorbergebnis e;
    {
        InjektionsDateisystem fs;
        if (!papierkorb)
            fs.ohnePapierkorb();
        e = KatalogPflege::inPapierkorb(pfad());
    }
    QCOMPARE(int(e), ergebnis);
    const bool verschoben = e == KatalogPflege::Papierkorbergebnis::Verschoben;
    QCOMPARE(QFile::exists(pfad()), !verschoben);
    // The desktop trash keeps the file under "files" and a note of the same name with ".trashinfo"
    // under "info"; without the note a file manager could not put the file back.
    const QString imPapierkorb = heim.pfad(QStringLiteral("Trash/files/k.tmd"));
    QCOMPARE(QFile::exists(imPapierkorb), verschoben);
    if (verschoben) {
        QCOMPARE(dateiInhalt(imPapierkorb), rohSaetze(2));
        QVERIFY(QFile::exists(heim.pfad(QStringLiteral("Trash/info/k.tmd.trashinfo"))));
    }
}

// This main creates no application object, so the tests and the code they call must not depend on
// one.
QTEST_APPLESS_MAIN(TstKatalogPflege)
#include "tst_katalogpflege.moc"
