#include "store/Blockschreiber.h"
#include "store/DateiFehler.h"
#include "store/Ergaenzung.h"
#include "store/KatalogDatei.h"
#include "store/Sicherungskopie.h"

#include "InjektionsDateisystem.h"
#include "StoreTestHilfe.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace StoreTest;

// Appending many records at once, as an import does: all of them or none, in a new file that
// takes the catalogue's place and leaves the old one as its backup.
class TstBlockanhang : public QObject {
    Q_OBJECT

private slots:
    void init();
    void alleAngehaengt_data();
    void alleAngehaengt();
    void sicherung_data();
    void sicherung();
    void zweiterName_data();
    void zweiterName();
    void anderswoGeaendert_data();
    void anderswoGeaendert();
    void jederFehlerLaesstDieDatei_data();
    void jederFehlerLaesstDieDatei();
    void sicherungBeimSchreiben_data();
    void sicherungBeimSchreiben();

private:
    QString pfad() const { return m_ordner->filePath(QStringLiteral("k.tmd")); }
    QString sicherungsPfad() const { return pfad() + QLatin1Char('~'); }

    std::unique_ptr<QTemporaryDir> m_ordner;
};

namespace {

// Records of several write blocks, each written out by hand.
QByteArray neueBytes(int anzahl)
{
    QByteArray roh;
    for (int i = 0; i < anzahl; ++i)
        roh += rohSatz("Neu" + QByteArray::number(i % 7), "Import" + QByteArray::number(i), char('A' + i % 20));
    return roh;
}

std::vector<TSatz> saetzeAus(const QByteArray &roh)
{
    std::vector<TSatz> saetze(std::size_t(roh.size() / Satz));
    if (!saetze.empty())
        std::memcpy(saetze.data(), roh.constData(), saetze.size() * Satz);
    return saetze;
}

// The records block by block, as the import delivers them.
Ergaenzung::Satzquelle quelleAus(const std::vector<TSatz> &saetze)
{
    auto gegeben = std::make_shared<std::size_t>(0);
    return [&saetze, gegeben](TSatz *ziel, std::size_t anzahl) {
        const std::size_t n = std::min(anzahl, saetze.size() - *gegeben);
        std::copy_n(saetze.data() + *gegeben, n, ziel);
        *gegeben += n;
        return n;
    };
}

Ergaenzung::Ergebnis anhaengen(const QString &pfad, const std::vector<TSatz> &saetze)
{
    return Ergaenzung::anhaengen(pfad, quelleAus(saetze));
}

ino_t knoten(const QString &pfad)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(pfad).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

void TstBlockanhang::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
}

void TstBlockanhang::alleAngehaengt_data()
{
    QTest::addColumn<QByteArray>("vorher");
    QTest::addColumn<int>("anzahl");

    QTest::newRow("leere Datei, drei Blöcke") << QByteArray() << 1500;
    QTest::newRow("zwei Sätze, ein Satz") << rohSaetze(2) << 1;
    QTest::newRow("zwei Sätze und Rest") << rohSaetze(2) + rest(100) << 700;
    QTest::newRow("nur ein Rest") << rest(100) << 3;
    QTest::newRow("keine neuen Sätze") << rohSaetze(2) + rest(100) << 0;
}

// The records go where a single append would put the next: after the last whole record. A
// trailing fragment is not carried over; it stays in the backup, which is the old file itself.
void TstBlockanhang::alleAngehaengt()
{
    QFETCH(QByteArray, vorher);
    QFETCH(int, anzahl);
    QVERIFY(schreibeDatei(pfad(), vorher));
    const ino_t alt = knoten(pfad());
    const QByteArray neu = neueBytes(anzahl);

    const Ergaenzung::Ergebnis e = anhaengen(pfad(), saetzeAus(neu));
    QCOMPARE(e.angehaengt, std::uint64_t(anzahl));
    const QByteArray erwartet = anzahl == 0 ? vorher : vorher.left(vorher.size() / Satz * Satz) + neu;
    QCOMPARE(dateiInhalt(pfad()), erwartet);
    if (anzahl == 0) {
        QCOMPARE(e.sicherung, QString());
        QCOMPARE(ordnerInhalt(m_ordner->path()), QStringList{QStringLiteral("k.tmd")});
        return;
    }
    QCOMPARE(e.sicherung, sicherungsPfad());
    QCOMPARE(dateiInhalt(sicherungsPfad()), vorher);
    QCOMPARE(knoten(sicherungsPfad()), alt);
    QCOMPARE(ordnerInhalt(m_ordner->path()), (QStringList{QStringLiteral("k.tmd"), QStringLiteral("k.tmd~")}));
}

void TstBlockanhang::sicherung_data()
{
    QTest::addColumn<int>("verknuepfen"); // errno of the hard link; 0: it is made
    QTest::addColumn<bool>("aeltere");    // a backup from before stands there

    QTest::newRow("zweiter Name") << 0 << false;
    QTest::newRow("zweiter Name über ältere Sicherung") << 0 << true;
    QTest::newRow("keine harten Verknüpfungen, Kopie") << EPERM << true;
    QTest::newRow("Dateisystem ohne Verknüpfungen, Kopie") << EOPNOTSUPP << false;
}

// The backup is the replaced file under a second name, or a copy of its bytes and permission
// bits where the file system has no second names; an older backup is replaced, one
// generation only. Nothing else stays in the folder.
void TstBlockanhang::sicherung()
{
    QFETCH(int, verknuepfen);
    QFETCH(bool, aeltere);
    const QByteArray vorher = rohSaetze(3) + rest(7);
    QVERIFY(schreibeDatei(pfad(), vorher));
    QVERIFY(QFile::setPermissions(pfad(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    if (aeltere)
        QVERIFY(schreibeDatei(sicherungsPfad(), "alt"));
    const ino_t alt = knoten(pfad());
    const QByteArray neu = neueBytes(2);
    {
        InjektionsDateisystem fs;
        fs.scheitereBei(verknuepfen ? 1 : 0, verknuepfen, PruefDateisystem::Verknuepfen);
        QCOMPARE(anhaengen(pfad(), saetzeAus(neu)).sicherung, sicherungsPfad());
    }
    QCOMPARE(dateiInhalt(pfad()), vorher.left(3 * Satz) + neu);
    QCOMPARE(dateiInhalt(sicherungsPfad()), vorher);
    QCOMPARE(knoten(sicherungsPfad()) == alt, verknuepfen == 0);
    QCOMPARE(QFile::permissions(sicherungsPfad()), QFile::permissions(pfad()));
    QCOMPARE(ordnerInhalt(m_ordner->path()), (QStringList{QStringLiteral("k.tmd"), QStringLiteral("k.tmd~")}));
}

namespace {

// Another writer beside the append: right before the append takes the catalogue's exclusive
// lock (every second lock it asks for), or before it creates the missing catalogue, a record is
// appended, or the catalogue created with one, as another instance would under its own lock; or,
// as a program that takes no lock would, whenever the append flushes a file. Its writes go
// straight to the kernel, past the seam.
class AndererSchreiber : public PruefDateisystem {
public:
    AndererSchreiber(QString pfad, int aenderungen, bool ohneRenameat2, bool ohneSperre)
        : m_pfad(std::move(pfad)), m_uebrig(aenderungen), m_ohneRenameat2(ohneRenameat2), m_ohneSperre(ohneSperre)
    {
        m_fehler = EINVAL;
    }
    QByteArray geschrieben;

protected:
    bool scheitert(Op op) override
    {
        if (m_ohneSperre) {
            if (op == Synchronisieren)
                schreiben(O_WRONLY | O_APPEND);
            return false;
        }
        if (op == Sperren && ++m_sperren % 2 == 0)
            schreiben(O_WRONLY | O_APPEND);
        if (op == UmbenennenOhneErsatz) {
            schreiben(O_WRONLY | O_CREAT | O_EXCL);
            return m_ohneRenameat2;
        }
        return false;
    }

private:
    void schreiben(int art)
    {
        if (m_uebrig == 0)
            return;
        const QByteArray satz = rohSatz("Anderer", "Satz" + QByteArray::number(geschrieben.size() / Satz));
        const int fd = ::open(QFile::encodeName(m_pfad).constData(), art | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        if (::write(fd, satz.constData(), Satz) == Satz) {
            geschrieben += satz;
            --m_uebrig;
        }
        ::close(fd);
    }

    QString m_pfad;
    int m_uebrig;
    bool m_ohneRenameat2;
    bool m_ohneSperre;
    int m_sperren = 0;
};

} // namespace

void TstBlockanhang::zweiterName_data()
{
    QTest::addColumn<QString>("name"); // the catalogue's second name
    QTest::addColumn<bool>("ersetzt");

    // What an append killed between making the backup and its rename leaves.
    QTest::newRow("die eigene Sicherung") << QStringLiteral("k.tmd~") << true;
    QTest::newRow("ein anderer Name") << QStringLiteral("anders.tmd") << false;
}

// A catalogue with a second name is not replaced, which would split the names, unless that
// name is its own backup.
void TstBlockanhang::zweiterName()
{
    QFETCH(QString, name);
    QFETCH(bool, ersetzt);
    const QByteArray vorher = rohSaetze(2);
    QVERIFY(schreibeDatei(pfad(), vorher));
    const QString zweiter = m_ordner->filePath(name);
    QVERIFY(::link(QFile::encodeName(pfad()).constData(), QFile::encodeName(zweiter).constData()) == 0);
    const QByteArray neu = neueBytes(3);
    try {
        (void)anhaengen(pfad(), saetzeAus(neu));
        QVERIFY(ersetzt);
    } catch (const Fehler &f) {
        QVERIFY2(!ersetzt, qPrintable(f.text()));
        QCOMPARE(f.text(), QStringLiteral("Die Datei hat mehrere Namen (harte Verknüpfungen) und wird nicht ersetzt"));
    }
    QCOMPARE(dateiInhalt(pfad()), ersetzt ? vorher + neu : vorher);
    QCOMPARE(dateiInhalt(zweiter), vorher);
    QCOMPARE(ordnerInhalt(m_ordner->path()).size(), 2);
}

void TstBlockanhang::anderswoGeaendert_data()
{
    QTest::addColumn<bool>("vorhanden");     // the catalogue stands there when the append begins
    QTest::addColumn<int>("aenderungen");    // how often the other writer writes at most
    QTest::addColumn<bool>("ohneRenameat2"); // the file system has no rename that replaces nothing
    QTest::addColumn<bool>("ohneSperre");    // the other writer takes no lock
    QTest::addColumn<int>("hineingekommen"); // its records the append takes in; -1: it gives up

    // The try after a change holds the exclusive lock from its copy to its rename: another
    // instance gets in once at most.
    QTest::newRow("vorhanden, einmal geändert") << true << 1 << false << false << 1;
    QTest::newRow("vorhanden, dreimal geändert") << true << 3 << false << false << 1;
    QTest::newRow("vorhanden, bei jedem Versuch geändert") << true << 100 << false << false << 1;
    QTest::newRow("vorhanden, ein Schreiber ohne Sperre") << true << 100 << false << true << -1;
    QTest::newRow("fehlt, inzwischen angelegt") << false << 1 << false << false << 1;
    QTest::newRow("fehlt, inzwischen angelegt und geändert") << false << 2 << false << false << 1;
    QTest::newRow("fehlt, inzwischen angelegt, ohne renameat2") << false << 1 << true << false << 1;
    QTest::newRow("fehlt, ohne renameat2") << false << 0 << true << false << 0;
}

// Another writer appends while the new file is made, or creates the missing catalogue: its
// records are taken in, nothing of either is lost, and never is a file replaced that came
// meanwhile. A catalogue changed on every try, by a program that does not take turns, makes
// the append give up and leaves the catalogue as the other writer left it.
void TstBlockanhang::anderswoGeaendert()
{
    QFETCH(bool, vorhanden);
    QFETCH(int, aenderungen);
    QFETCH(bool, ohneRenameat2);
    QFETCH(bool, ohneSperre);
    QFETCH(int, hineingekommen);
    const QByteArray vorher = vorhanden ? rohSaetze(2) : QByteArray();
    if (vorhanden)
        QVERIFY(schreibeDatei(pfad(), vorher));
    const QByteArray neu = neueBytes(1500);
    const std::vector<TSatz> saetze = saetzeAus(neu);
    AndererSchreiber fs(pfad(), aenderungen, ohneRenameat2, ohneSperre);
    try {
        (void)anhaengen(pfad(), saetze);
    } catch (const Fehler &f) {
        QVERIFY2(hineingekommen < 0, qPrintable(f.text()));
        QCOMPARE(f.text(), pfad() + QStringLiteral(": Der Katalog wurde während des Imports immer wieder geändert"));
        QCOMPARE(dateiInhalt(pfad()), vorher + fs.geschrieben);
        QCOMPARE(ordnerInhalt(m_ordner->path()), QStringList{QStringLiteral("k.tmd")});
        return;
    }
    QVERIFY(hineingekommen >= 0);
    QCOMPARE(fs.geschrieben.size(), qsizetype(hineingekommen) * Satz);
    QCOMPARE(dateiInhalt(pfad()), vorher + fs.geschrieben + neu);
    QStringList erwartet{QStringLiteral("k.tmd")};
    if (vorhanden || hineingekommen > 0) {
        erwartet << QStringLiteral("k.tmd~");
        QCOMPARE(dateiInhalt(sicherungsPfad()), vorher + fs.geschrieben);
    }
    QCOMPARE(ordnerInhalt(m_ordner->path()), erwartet);
}

void TstBlockanhang::jederFehlerLaesstDieDatei_data()
{
    QTest::addColumn<QByteArray>("vorher");
    QTest::addColumn<int>("fehler");
    QTest::addColumn<int>("hoechstens");

    const QByteArray zwei = rohSaetze(2);
    const QByteArray mitRest = zwei + rest(100);
    QTest::newRow("E/A-Fehler") << zwei << EIO << 0;
    QTest::newRow("Platte voll") << zwei << ENOSPC << 0;
    QTest::newRow("Rest am Ende, E/A-Fehler") << mitRest << EIO << 0;
    QTest::newRow("Rest am Ende, halbe Schreibvorgänge") << mitRest << EIO << 100000;
    QTest::newRow("leere Datei, Platte voll") << QByteArray() << ENOSPC << 0;
}

// Every file operation of the append fails in turn: each failure is reported and leaves the
// file byte for byte as it was; a run that reports none has appended every record.
void TstBlockanhang::jederFehlerLaesstDieDatei()
{
    QFETCH(QByteArray, vorher);
    QFETCH(int, fehler);
    QFETCH(int, hoechstens);
    const QByteArray neu = neueBytes(1500); // three blocks
    const std::vector<TSatz> saetze = saetzeAus(neu);
    const QByteArray danach = vorher.left(vorher.size() / Satz * Satz) + neu;

    QList<PruefDateisystem::Op> gemeldet;
    for (int k = 1;; ++k) {
        QVERIFY(schreibeDatei(pfad(), vorher));
        const int deskriptoren = offeneDeskriptoren();
        bool erreicht = false;
        bool fehlschlag = false;
        PruefDateisystem::Op op = PruefDateisystem::Keine;
        {
            InjektionsDateisystem fs;
            if (hoechstens > 0)
                fs.schreibenHoechstens(std::size_t(hoechstens));
            fs.scheitereBei(k, fehler);
            try {
                (void)anhaengen(pfad(), saetze);
            } catch (const DateiFehler &) {
                fehlschlag = true;
            }
            erreicht = fs.erreicht();
            if (erreicht)
                op = fs.gescheitert();
        }
        QCOMPARE(offeneDeskriptoren(), deskriptoren);
        if (!erreicht) {
            QVERIFY(!fehlschlag);
            QCOMPARE(dateiInhalt(pfad()), danach);
            break;
        }
        const QString wo = QStringLiteral("operation %1 (%2)").arg(k).arg(PruefDateisystem::name(op));
        if (fehlschlag)
            gemeldet << op;
        QVERIFY2(dateiInhalt(pfad()) == (fehlschlag ? vorher : danach), qPrintable(wo));
        // No temporary file stays; a backup, when made before the failure, is the old file.
        const QStringList ordner = ordnerInhalt(m_ordner->path());
        QVERIFY2(ordner == QStringList{QStringLiteral("k.tmd")}
                     || ordner == (QStringList{QStringLiteral("k.tmd"), QStringLiteral("k.tmd~")}),
                 qPrintable(wo + ": " + ordner.join(QLatin1Char('|'))));
        if (ordner.size() == 2)
            QVERIFY2(dateiInhalt(sicherungsPfad()) == vorher, qPrintable(wo));
        QFile::remove(sicherungsPfad());
    }
    // A write part-way, the copy, the flush, the backup and the rename are among the failures
    // reported.
    for (const PruefDateisystem::Op op : {PruefDateisystem::Schreiben, PruefDateisystem::Synchronisieren,
                                          PruefDateisystem::Verknuepfen, PruefDateisystem::Umbenennen})
        QVERIFY2(gemeldet.contains(op), PruefDateisystem::name(op));
    if (vorher.size() >= Satz)
        QVERIFY(gemeldet.contains(PruefDateisystem::BereichKopieren));
}

void TstBlockanhang::sicherungBeimSchreiben_data()
{
    using Op = PruefDateisystem::Op;
    QTest::addColumn<int>("schritt"); // records between flushes
    QTest::addColumn<int>("op");      // whose first call fails
    QTest::addColumn<int>("fehler");  // of that call; 0 for none
    QTest::addColumn<bool>("gemeldet");
    QTest::addColumn<bool>("ohneFaden"); // no thread can start: writes and flushes in the caller's

    QTest::newRow("gelingt") << 3 << int(Op::Keine) << 0 << false << false;
    QTest::newRow("Sichern: E/A-Fehler, früh") << 3 << int(Op::Synchronisieren) << EIO << true << false;
    QTest::newRow("Sichern: kein Platz, nach dem letzten Block")
        << 40 << int(Op::Synchronisieren) << ENOSPC << true << false;
    // The kernel counts a failed write-out as told once it told the wait: the end's flush may
    // not see it again.
    QTest::newRow("Abwarten: E/A-Fehler") << 40 << int(Op::AusschreibenAbwarten) << EIO << true << false;
    QTest::newRow("Abwarten: kein Platz") << 40 << int(Op::AusschreibenAbwarten) << ENOSPC << true << false;
    // A file system that cannot wait for a range leaves the flush to wait for all.
    QTest::newRow("Abwarten: nicht möglich") << 40 << int(Op::AusschreibenAbwarten) << EINVAL << false << false;
    QTest::newRow("Anstoßen: E/A-Fehler") << 40 << int(Op::AusschreibenAnstossen) << EIO << false << false;
    QTest::newRow("Freigeben: E/A-Fehler") << 40 << int(Op::ZwischenspeicherFreigeben) << EIO << false << false;
    QTest::newRow("gelingt, ohne Faden") << 3 << int(Op::Keine) << 0 << false << true;
    QTest::newRow("Sichern: E/A-Fehler, früh, ohne Faden") << 3 << int(Op::Synchronisieren) << EIO << true << true;
    QTest::newRow("Abwarten: E/A-Fehler, ohne Faden") << 40 << int(Op::AusschreibenAbwarten) << EIO << true << true;
}

// Blocks written with a flush every few of them, written out in windows of three records: the
// flushes run while writing goes on, every byte reaches the file, and a flush or a wait for a
// window that fails is reported by the end, however late it comes; a hint that fails is not.
void TstBlockanhang::sicherungBeimSchreiben()
{
    QFETCH(int, schritt);
    QFETCH(int, op);
    QFETCH(int, fehler);
    QFETCH(bool, gemeldet);
    QFETCH(bool, ohneFaden);
    std::optional<OhneFaeden> ohne;
    if (ohneFaden)
        ohne.emplace();
    const QByteArray neu = neueBytes(40);
    const int fd = ::open(QFile::encodeName(pfad()).constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    int rc = 0;
    QList<PruefDateisystem::Op> protokoll;
    {
        InjektionsDateisystem fs;
        fs.scheitereBei(fehler ? 1 : 0, fehler, static_cast<PruefDateisystem::Op>(op));
        {
            Blockschreiber schreiber(fd, 0, std::int64_t(schritt) * Satz, 3 * Satz);
            for (int i = 0; i < 40 && rc == 0; i += 2) {
                rc = schreiber.warten();
                if (rc == 0)
                    schreiber.schreiben(neu.constData() + i * Satz, 2 * Satz);
            }
            if (rc == 0)
                rc = schreiber.abschliessen();
        }
        protokoll = fs.protokoll();
        QCOMPARE(fs.erreicht(), fehler != 0);
    }
    ::close(fd);
    QCOMPARE(rc, gemeldet ? -fehler : 0);
    // The flushes ran, unless a failed wait stopped the writing before the first was due.
    if (op != PruefDateisystem::AusschreibenAbwarten || !gemeldet)
        QVERIFY(protokoll.contains(PruefDateisystem::Synchronisieren));
    if (!gemeldet)
        QCOMPARE(dateiInhalt(pfad()), neu);
}

QTEST_GUILESS_MAIN(TstBlockanhang)
#include "tst_blockanhang.moc"
