/*
 * Runs the window's commands on a catalogue whose surroundings refuse writes, either a full 64 KiB
 * tmpfs or a read-only file or folder, and compares dialogs and folder contents with what each row
 * expects. A row prepares its command through Befehlslauf, takes a snapshot with ordnerAbbild(),
 * runs the command and takes another. A failure must leave the snapshots equal. The helper classes
 * set up the obstacle in their constructor and remove it in their destructor, so their scope
 * decides when the files are free again. Rows are skipped where the system does not allow the
 * obstacle to be set up.
 */
#include "Befehlslauf.h"
#include "EigenesHeim.h"
#include "Katalogbau.h"
#include "Ordnerabbild.h"
#include "StoreTestHilfe.h"
#include "TestDialoge.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The expected texts are compared whole, carriage returns included; %1 takes the full path.
const QString KopieFehlt = QStringLiteral("Datei %1\r konnte nicht gespeichert werden!\r Prüfe Verzeichnis / Datei!");
const QString KopieGeht = QStringLiteral("Datei unter %1\r gespeichert!");
const QString LoeschenFehlt = QStringLiteral("Datei %1\r konnte nicht gelöscht werden!");
const QString Verweigert = QStringLiteral("Dateizugriff verweigert.");

// A file system of 64 KiB mounted on a fresh folder for as long as it lives.
class KleineAblage {
public:
    KleineAblage() : m_pfad(QFile::encodeName(m_ordner.path()))
    {
        // Mounting needs privileges that a normal test run often lacks, so failure is an expected
        // outcome that the caller asks for through bereit().
        m_bereit = m_ordner.isValid() && ::mount("none", m_pfad.constData(), "tmpfs", 0, "size=64k") == 0;
        // Saved before another call can overwrite errno; it has a meaning only when bereit() is
        // false.
        m_fehler = errno;
    }
    ~KleineAblage()
    {
        // MNT_DETACH takes the mount out of the tree even if a file on it is still open, so that
        // the folder beneath can be removed.
        if (m_bereit)
            ::umount2(m_pfad.constData(), MNT_DETACH);
    }
    KleineAblage(const KleineAblage &) = delete;
    KleineAblage &operator=(const KleineAblage &) = delete;

    bool bereit() const { return m_bereit; }
    int fehler() const { return m_fehler; }
    QString pfad(const QString &name) const { return m_ordner.filePath(name); }
    QString ordner() const { return m_ordner.path(); }

    // Writes a file until the space is used up; true when it ended in ENOSPC.
    bool auffuellen() const
    {
        // The file stays behind and keeps the space occupied until the test deletes it.
        const int fd = ::open(QFile::encodeName(pfad(QStringLiteral("fuellung"))).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const QByteArray block(4096, 'f');
        while (fd >= 0 && ::write(fd, block.constData(), block.size()) > 0) {
        }
        // errno is read before close(), which could change it.
        const bool voll = errno == ENOSPC;
        ::close(fd);
        return voll;
    }

private:
    // Must stay declared before m_pfad, which is initialised from it. It is also destroyed after
    // the destructor's body, so the folder is removed only once the mount is gone.
    QTemporaryDir m_ordner;
    QByteArray m_pfad;
    bool m_bereit = false;
    int m_fehler = 0;
};

// Nine records: one page of the file system and most of a second, so that appending a record
// needs a new page.
const QList<Testsatz> Neun
    = {{"Tools", "Alpha"}, {"Spiele", "Beta"}, {"~L~", "Weg"},  {"Tools", "Gamma"}, {"Tools", "P5"},
       {"Tools", "P6"},    {"Tools", "P7"},    {"Tools", "P8"}, {"Tools", "P9"}};

// Makes a folder read-only for this process: root, whom permission bits do not stop, by the
// immutable flag.
class OrdnerSchutz {
public:
    explicit OrdnerSchutz(const QString &ordner) : m_pfad(QFile::encodeName(ordner))
    {
        // Only one of m_flag and m_bits is ever set, depending on the user the test runs as.
        if (::geteuid() == 0)
            m_flag = std::make_unique<StoreTest::Schreibschutz>(ordner);
        else
            m_bits = ::chmod(m_pfad.constData(), 0555) == 0;
    }
    ~OrdnerSchutz()
    {
        // Gives the write permission back, without which the temporary folder's contents could not
        // be deleted.
        if (m_bits)
            ::chmod(m_pfad.constData(), 0755);
    }
    OrdnerSchutz(const OrdnerSchutz &) = delete;
    OrdnerSchutz &operator=(const OrdnerSchutz &) = delete;
    // False when neither means took hold; the test then skips, since the command would meet no
    // obstacle.
    bool wirksam() const { return m_bits || (m_flag && m_flag->wirksam()); }

private:
    QByteArray m_pfad;
    std::unique_ptr<StoreTest::Schreibschutz> m_flag;
    bool m_bits = false;
};

} // namespace

// A full disk and read-only files and folders: each command ends in its failure with nothing
// lost and nothing left beside the files, or, where it needs no right it lacks, just works.
class TestSpeichergrenzen : public QObject {
    Q_OBJECT

    EigenesHeim m_heim; // the home whose trash "Löschen" fills
    TestDialoge m_dialoge;
    TestShell m_shell;

    std::unique_ptr<TTLM_Formular> fenster(const QString &katalog)
    {
        auto f = std::make_unique<TTLM_Formular>(m_dialoge, m_shell);
        f->katalogOeffnen(katalog);
        return f;
    }

private slots:
    // QtTest calls this before each data row, so stops and messages of an earlier row cannot
    // satisfy or spoil a later one.
    void init() { m_dialoge = TestDialoge(); }

    void platteVoll_data()
    {
        QTest::addColumn<Befehl>("befehl");
        QTest::addColumn<QString>("datei");
        // Empty means that no stop may appear, while an empty `meldung` means that messages are
        // not checked. Commands writing the catalogue itself end in a stop, copies in a message.
        QTest::addColumn<QString>("stopp");
        QTest::addColumn<QString>("meldung"); // %1: the chosen path
        QTest::newRow("Satz Neu") << Befehl::SatzNeu << ""
                                  << "E/A-Fehler 112."
                                  << "";
        QTest::newRow("Datei Speichern") << Befehl::Verdichten << ""
                                         << "E/A-Fehler 112."
                                         << "";
        QTest::newRow("Speichern unter, neues Ziel") << Befehl::Kopieren << "kopie.tmd"
                                                     << "" << KopieFehlt;
        QTest::newRow("Speichern unter, vorhandenes Ziel") << Befehl::Kopieren << "andere.tmd"
                                                           << "" << KopieFehlt;
    }

    // Once space is free again, the same command succeeds.
    void platteVoll()
    {
        QFETCH(Befehl, befehl);
        QFETCH(QString, datei);
        QFETCH(QString, stopp);
        QFETCH(QString, meldung);
        // Declared before the window, so the window is destroyed first and the unmount comes last.
        KleineAblage ablage;
        if (!ablage.bereit())
            QSKIP(qPrintable(QStringLiteral("mounting a small tmpfs is not permitted here (%1); a full disk is "
                                            "covered by tst_fehlerinjektion with ENOSPC")
                                 .arg(QString::fromLocal8Bit(strerror(ablage.fehler())))));
        const QString katalog = ablage.pfad(QStringLiteral("k.tmd"));
        katalogSchreiben(katalog, Neun);
        katalogSchreiben(ablage.pfad(QStringLiteral("andere.tmd")), {{"Spiele", "Schach"}});
        // Guards the choice of nine records: 9 * 423 = 3807 bytes, and 3807 + 423 = 4230 exceeds
        // the page of 4096. If a tenth record still fitted into the last page, "Satz Neu" would
        // succeed on the full disk.
        QVERIFY(Neun.size() * 423 % 4096 + 423 > 4096);
        auto f = fenster(katalog);
        QVERIFY(ablage.auffuellen());
        // Taken after filling, so the filler file belongs to both snapshots.
        const QStringList vorher = ordnerAbbild(ablage.ordner());

        Befehlslauf lauf(*f, m_dialoge);
        lauf.pfad = ablage.pfad(datei);
        lauf.vorbereiten(befehl);
        lauf.ausfuehren(befehl);
        QCOMPARE(m_dialoge.stopps, stopp.isEmpty() ? QStringList() : QStringList{stopp});
        if (!meldung.isEmpty())
            QCOMPARE(m_dialoge.letzteMeldung(), meldung.arg(lauf.pfad));
        // Neither a partial copy nor a changed target may remain, including the existing
        // andere.tmd.
        QCOMPARE(ordnerAbbild(ablage.ordner()), vorher);

        // Frees the space for the second run, which uses the same window and the same path.
        QVERIFY(QFile::remove(ablage.pfad(QStringLiteral("fuellung"))));
        kategorieWaehlen(*f, QStringLiteral("Alles"));
        // Stops collect in a list, so those of the failed run have to go before the list is
        // expected to be empty.
        m_dialoge.stopps.clear();
        lauf.vorbereiten(befehl);
        lauf.ausfuehren(befehl);
        QCOMPARE(m_dialoge.stopps, QStringList());
        if (!meldung.isEmpty())
            QCOMPARE(m_dialoge.letzteMeldung(), KopieGeht.arg(lauf.pfad));
        QVERIFY(ordnerAbbild(ablage.ordner()) != vorher);
    }

    void schreibgeschuetzt_data()
    {
        QTest::addColumn<Befehl>("befehl");
        QTest::addColumn<QString>("katalog");    // where the current catalogue lies
        QTest::addColumn<QString>("geschuetzt"); // the file or folder made read-only
        QTest::addColumn<QString>("datei");      // what a file dialog chooses
        QTest::addColumn<QString>("stopp");
        QTest::addColumn<QString>("meldung"); // %1: the chosen path, or the catalogue's for a delete
        QTest::addColumn<bool>("gelingt");

        const QString k = QStringLiteral("frei/k.tmd");
        // Rows that share their setting: the catalogue is itself the protected file and the
        // command must fail, by a stop or, for the delete, by a message.
        const struct {
            const char *name;
            Befehl befehl;
            const char *datei;
            QString stopp;
            QString meldung;
        } katalogZeilen[] = {
            {"Datei Öffnen", Befehl::OeffnenVorhanden, "frei/k.tmd", Verweigert, {}},
            {"Satz anzeigen", Befehl::SatzZeigen, "", Verweigert, {}},
            {"Kategorie wählen", Befehl::KategorieWaehlen, "", Verweigert, {}},
            {"Satz Neu", Befehl::SatzNeu, "", Verweigert, {}},
            {"Satz Speichern", Befehl::SatzSpeichern, "", Verweigert, {}},
            {"Satz Loeschen", Befehl::SatzLoeschen, "", Verweigert, {}},
            {"Datei Speichern", Befehl::Verdichten, "", Verweigert, {}},
            {"Datei Löschen", Befehl::DateiLoeschen, "", {}, LoeschenFehlt},
        };
        for (const auto &z : katalogZeilen)
            QTest::addRow("Katalog schreibgeschützt: %s", z.name)
                << z.befehl << k << k << z.datei << z.stopp << z.meldung << false;
        // Copying only reads the protected catalogue and writes to a folder that is free, so it
        // must succeed.
        QTest::newRow("Katalog schreibgeschützt: Speichern unter liest nur")
            << Befehl::Kopieren << k << k << "frei/kopie.tmd"
            << "" << KopieGeht << true;

        // Here the catalogue lies in the protected folder but is itself still writable.
        const QString g = QStringLiteral("gesperrt/k.tmd");
        QTest::newRow("Ordner schreibgeschützt: Speichern unter hinein") << Befehl::Kopieren << k << "gesperrt"
                                                                         << "gesperrt/kopie.tmd"
                                                                         << "" << KopieFehlt << false;
        // Fails although andere.tmd itself is not protected; only its folder is.
        QTest::newRow("Ordner schreibgeschützt: Speichern unter auf vorhandene Datei")
            << Befehl::Kopieren << k << "gesperrt"
            << "gesperrt/andere.tmd"
            << "" << KopieFehlt << false;
        QTest::newRow("Ordner schreibgeschützt: Datei Neu darin") << Befehl::DateiNeu << k << "gesperrt"
                                                                  << "gesperrt/neu.tmd" << Verweigert << "" << false;
        QTest::newRow("Ordner schreibgeschützt: Datei Speichern") << Befehl::Verdichten << g << "gesperrt"
                                                                  << "" << Verweigert << "" << false;
        QTest::newRow("Ordner schreibgeschützt: Datei Löschen") << Befehl::DateiLoeschen << g << "gesperrt"
                                                                << ""
                                                                << "" << LoeschenFehlt << false;
        // A read-only folder forbids creating, renaming and deleting entries, not writing into an
        // existing file. Hence this row succeeds where "Datei Speichern" on the same catalogue is
        // refused.
        QTest::newRow("Ordner schreibgeschützt: Satz Neu schreibt in die Datei") << Befehl::SatzNeu << g << "gesperrt"
                                                                                 << ""
                                                                                 << ""
                                                                                 << "" << true;
    }

    void schreibgeschuetzt()
    {
        QFETCH(Befehl, befehl);
        QFETCH(QString, katalog);
        QFETCH(QString, geschuetzt);
        QFETCH(QString, datei);
        QFETCH(QString, stopp);
        QFETCH(QString, meldung);
        QFETCH(bool, gelingt);

        // Declared first and so destroyed last, when window and protection are gone and the tree
        // can be deleted.
        QTemporaryDir wurzel;
        QVERIFY(QDir(wurzel.path()).mkpath(QStringLiteral("frei")));
        QVERIFY(QDir(wurzel.path()).mkpath(QStringLiteral("gesperrt")));
        for (const char *ordner : {"frei", "gesperrt"}) {
            katalogSchreiben(wurzel.filePath(QStringLiteral("%1/k.tmd").arg(ordner)), Neun);
            katalogSchreiben(wurzel.filePath(QStringLiteral("%1/andere.tmd").arg(ordner)), {{"Spiele", "Schach"}});
        }
        auto f = fenster(wurzel.filePath(katalog));
        Befehlslauf lauf(*f, m_dialoge);
        lauf.pfad = wurzel.filePath(datei);
        // Preparation comes before both the snapshot and the protection, so it can still write and
        // its changes are not blamed on the command.
        lauf.vorbereiten(befehl);
        const QStringList vorher = ordnerAbbild(wurzel.path());
        {
            // The block ends the protection right after the command, so a check that fails below
            // and returns early leaves nothing locked. QSKIP returns from inside it, which
            // releases the protection as well.
            std::unique_ptr<StoreTest::Schreibschutz> dateiSchutz;
            std::unique_ptr<OrdnerSchutz> ordnerSchutz;
            bool wirksam;
            // The suffix decides the kind: "frei/k.tmd" is protected as a file, "gesperrt" as a
            // folder.
            if (geschuetzt.endsWith(QLatin1String(".tmd"))) {
                dateiSchutz = std::make_unique<StoreTest::Schreibschutz>(wurzel.filePath(geschuetzt));
                wirksam = dateiSchutz->wirksam();
            } else {
                ordnerSchutz = std::make_unique<OrdnerSchutz>(wurzel.filePath(geschuetzt));
                wirksam = ordnerSchutz->wirksam();
            }
            if (!wirksam)
                QSKIP("this file system cannot make a file or folder read-only for root");
            lauf.ausfuehren(befehl);
        }
        QCOMPARE(m_dialoge.stopps, stopp.isEmpty() ? QStringList() : QStringList{stopp});
        // A failed delete names the catalogue, the other messages the path chosen in the dialog,
        // such as gesperrt/kopie.tmd below the root.
        if (!meldung.isEmpty())
            QCOMPARE(m_dialoge.letzteMeldung(),
                     meldung.arg(befehl == Befehl::DateiLoeschen ? f->dateiName() : lauf.pfad));
        const QStringList nachher = ordnerAbbild(wurzel.path());
        if (gelingt) {
            QVERIFY(nachher != vorher);
            // A command that succeeds must not leave a temporary file behind either.
            QVERIFY(!nachher.join(QLatin1Char('|')).contains(QLatin1String(".tmp-")));
        } else {
            QCOMPARE(nachher, vorher);
            // The window must still stand on its old catalogue; after a refused "Datei Neu", for
            // example, it has not moved on to gesperrt/neu.tmd.
            QCOMPARE(f->dateiName(), wurzel.filePath(katalog));
        }
    }
};

QTEST_MAIN(TestSpeichergrenzen)
#include "tst_speichergrenzen.moc"
