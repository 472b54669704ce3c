#include "store/Ausschreibfenster.h"

#include "InjektionsDateisystem.h"
#include "PruefDateisystem.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

// A long write goes to the disk window by window and leaves the page cache behind it: never
// more than two windows on their way, every window on the disk before it is dropped, the hints'
// failures ignored and a failed wait passed on.
class TstAusschreibfenster : public QObject {
    Q_OBJECT

private slots:
    void init();
    void fensterweise_data();
    void fensterweise();
    void fehler_data();
    void fehler();

private:
    int neueDatei(std::int64_t vorhanden);
    std::unique_ptr<QTemporaryDir> m_ordner;
    QString m_pfad;
};

namespace {

// As large as the largest folio of the page cache (2 MiB on x86-64): the cache drops a folio
// only when a range covers it whole, and a large write gets large folios.
constexpr qint64 Fenster = 2 << 20;

// The ranges the window asks the file system for, in order.
class Aufzeichnung : public PruefDateisystem {
public:
    struct Aufruf {
        Op op;
        std::int64_t von;
        std::int64_t bis;
    };
    std::vector<Aufruf> aufrufe;

    int ausschreibenAnstossen(int fd, std::int64_t v, std::int64_t l) override
    {
        aufrufe.push_back({AusschreibenAnstossen, v, v + l});
        return PruefDateisystem::ausschreibenAnstossen(fd, v, l);
    }
    int ausschreibenAbwarten(int fd, std::int64_t v, std::int64_t l) override
    {
        aufrufe.push_back({AusschreibenAbwarten, v, v + l});
        return PruefDateisystem::ausschreibenAbwarten(fd, v, l);
    }
    int zwischenspeicherFreigeben(int fd, std::int64_t v, std::int64_t l) override
    {
        aufrufe.push_back({ZwischenspeicherFreigeben, v, v + l});
        return PruefDateisystem::zwischenspeicherFreigeben(fd, v, l);
    }

protected:
    bool scheitert(Op) override { return false; }
};

bool schreibeAlles(int fd, std::int64_t anzahl)
{
    const std::vector<char> bytes(static_cast<std::size_t>(anzahl), 'x');
    return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

// Which pages of the file's first `laenge` bytes the page cache holds.
std::vector<bool> imCache(int fd, std::int64_t laenge)
{
    const long seite = ::sysconf(_SC_PAGESIZE);
    void *abbild = ::mmap(nullptr, static_cast<std::size_t>(laenge), PROT_READ, MAP_SHARED, fd, 0);
    if (abbild == MAP_FAILED)
        return {};
    std::vector<unsigned char> roh(static_cast<std::size_t>((laenge + seite - 1) / seite));
    const bool ok = ::mincore(abbild, static_cast<std::size_t>(laenge), roh.data()) == 0;
    ::munmap(abbild, static_cast<std::size_t>(laenge));
    std::vector<bool> da;
    if (ok)
        for (const unsigned char r : roh)
            da.push_back(r & 1);
    return da;
}

} // namespace

void TstAusschreibfenster::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
    m_pfad = m_ordner->filePath(QStringLiteral("datei"));
}

// A file holding `vorhanden` bytes, written before the window starts, open at its end.
int TstAusschreibfenster::neueDatei(std::int64_t vorhanden)
{
    const int fd = ::open(QFile::encodeName(m_pfad).constData(), O_CREAT | O_RDWR | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0 && vorhanden > 0 && !schreibeAlles(fd, vorhanden)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void TstAusschreibfenster::fensterweise_data()
{
    QTest::addColumn<qint64>("anfang"); // bytes in the file before
    QTest::addColumn<qint64>("schritt");
    QTest::addColumn<qint64>("gesamt"); // bytes written through the window

    QTest::newRow("kleine Schritte") << qint64(0) << qint64(4219) << 10 * Fenster + 5000;
    QTest::newRow("hinter einer Kopie, mitten in einem Fenster") << 3 * Fenster + 100 << qint64(10000) << 7 * Fenster;
    QTest::newRow("Schritte über mehrere Fenster") << qint64(0) << 5 * Fenster + 17 << 16 * Fenster;
    QTest::newRow("genau auf den Fenstergrenzen") << Fenster << Fenster << 6 * Fenster;
    QTest::newRow("weniger als zwei Fenster") << qint64(100) << qint64(1000) << 2 * Fenster - 101;
}

// After each write, every byte up to the window end before the last one reached is on the disk
// and, page by page, out of the cache; nothing the window did not write is touched.
void TstAusschreibfenster::fensterweise()
{
    QFETCH(qint64, anfang);
    QFETCH(qint64, schritt);
    QFETCH(qint64, gesamt);
    const int fd = neueDatei(anfang);
    QVERIFY(fd >= 0);
    std::int64_t position = anfang;
    std::int64_t abgewartet = anfang; // the waits so far, back to back from `anfang`
    {
        Aufzeichnung fs;
        Ausschreibfenster fenster(fd, anfang, Fenster);
        std::size_t gesehen = 0;
        while (position < anfang + gesamt) {
            const std::int64_t n = std::min(schritt, anfang + gesamt - position);
            QVERIFY(schreibeAlles(fd, n));
            position += n;
            QCOMPARE(fenster.geschrieben(position), 0);
            std::int64_t angestossen = abgewartet;
            for (; gesehen < fs.aufrufe.size(); ++gesehen) {
                const Aufzeichnung::Aufruf &a = fs.aufrufe[gesehen];
                QVERIFY(a.von >= anfang && a.bis <= position);
                if (a.op == PruefDateisystem::AusschreibenAnstossen) {
                    angestossen = a.bis;
                } else if (a.op == PruefDateisystem::AusschreibenAbwarten) {
                    // Started before, and never the window just started.
                    QCOMPARE(a.von, abgewartet);
                    QVERIFY(a.bis < angestossen);
                    abgewartet = a.bis;
                } else {
                    // Only what is on the disk: dirty pages would stay all the same.
                    QVERIFY(a.bis == abgewartet && a.op == PruefDateisystem::ZwischenspeicherFreigeben);
                }
            }
            QCOMPARE(abgewartet, std::max<std::int64_t>(anfang, (position / Fenster - 1) * Fenster));
        }
    }
    // The pages wholly in what was waited for are gone from the cache, where the file system
    // drops pages at all (a RAM file system keeps them).
    const long seite = ::sysconf(_SC_PAGESIZE);
    const std::vector<bool> da = imCache(fd, position);
    QVERIFY(!da.empty());
    const std::int64_t ersteSeite = (anfang + seite - 1) / seite;
    const std::int64_t letzteSeite = abgewartet / seite; // not included
    if (ersteSeite < letzteSeite && da[std::size_t(ersteSeite)]) {
        ::fsync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        if (imCache(fd, position)[std::size_t(ersteSeite)]) {
            ::close(fd);
            QSKIP("this file system keeps its pages in the cache");
        }
    }
    for (std::int64_t s = ersteSeite; s < letzteSeite; ++s)
        QVERIFY2(!da[std::size_t(s)], qPrintable(QStringLiteral("page %1").arg(s)));
    ::close(fd);
}

void TstAusschreibfenster::fehler_data()
{
    using Op = PruefDateisystem::Op;
    QTest::addColumn<int>("op"); // whose second call fails
    QTest::addColumn<int>("fehler");
    QTest::addColumn<int>("gemeldet");
    QTest::addColumn<bool>("weiterAbwarten"); // whether later windows are still waited for

    QTest::newRow("Abwarten: E/A-Fehler") << int(Op::AusschreibenAbwarten) << EIO << -EIO << true;
    QTest::newRow("Abwarten: Kontingent") << int(Op::AusschreibenAbwarten) << EDQUOT << -EDQUOT << true;
    QTest::newRow("Abwarten: nicht möglich") << int(Op::AusschreibenAbwarten) << EINVAL << 0 << false;
    QTest::newRow("Abwarten: kein Dateisystem dafür") << int(Op::AusschreibenAbwarten) << ENOSYS << 0 << false;
    QTest::newRow("Anstoßen: E/A-Fehler") << int(Op::AusschreibenAnstossen) << EIO << 0 << true;
    QTest::newRow("Freigeben: E/A-Fehler") << int(Op::ZwischenspeicherFreigeben) << EIO << 0 << true;
}

// A failed wait is told at once, a hint's failure never; where waiting cannot be, the windows are
// still started.
void TstAusschreibfenster::fehler()
{
    QFETCH(int, op);
    QFETCH(int, fehler);
    QFETCH(int, gemeldet);
    QFETCH(bool, weiterAbwarten);
    const int fd = neueDatei(0);
    QVERIFY(fd >= 0);
    InjektionsDateisystem fs;
    fs.scheitereBei(2, fehler, static_cast<PruefDateisystem::Op>(op));
    Ausschreibfenster fenster(fd, 0, Fenster);
    int rc = 0;
    for (std::int64_t position = 0; position < 8 * Fenster && rc == 0;) {
        QVERIFY(schreibeAlles(fd, Fenster));
        position += Fenster;
        rc = fenster.geschrieben(position);
    }
    ::close(fd);
    QVERIFY(fs.erreicht());
    QCOMPARE(rc, gemeldet);
    if (gemeldet != 0)
        return;
    const QList<PruefDateisystem::Op> &p = fs.protokoll();
    QCOMPARE(p.count(PruefDateisystem::AusschreibenAnstossen), 8);
    QCOMPARE(p.count(PruefDateisystem::AusschreibenAbwarten), weiterAbwarten ? 7 : 2);
}

QTEST_GUILESS_MAIN(TstAusschreibfenster)
#include "tst_ausschreibfenster.moc"
