#include "store/DateiFehler.h"
#include "store/Dateibefehle.h"
#include "store/Weckruf.h"

#include "StoreTestHilfe.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <functional>
#include <future>
#include <pthread.h>
#include <sys/wait.h>
#include <thread>

using namespace StoreTest;

// Waiting for another instance's lock in the kernel's queue: what the wait takes along when a
// stranger's lock appears meanwhile, and what it leaves behind in the thread and the process.
// Every step waits for the state it needs, seen in /proc/locks, never for a time.
class TstDateisperre : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fremdeSperreWaehrendDesWartens();
    void wartenHinterlaesstNichts_data();
    void wartenHinterlaesstNichts();
    void wartenSolangeEsVorangeht_data();
    void wartenSolangeEsVorangeht();

private:
    QString pfad() const { return m_ordner->filePath(QStringLiteral("k.tmd")); }

    std::unique_ptr<QTemporaryDir> m_ordner;
};

namespace {

std::atomic<int> fremdeSignale{0};
void fremdSignalZaehlen(int)
{
    ++fremdeSignale;
}

// An instance's lock on the whole file, per open file as the store takes it.
class InstanzSperre {
public:
    InstanzSperre(const QString &pfad, short art)
        : m_fd(::open(QFile::encodeName(pfad).constData(), O_RDWR | O_CLOEXEC))
    {
        struct flock sperre {};
        sperre.l_type = art;
        sperre.l_whence = SEEK_SET;
        m_gesperrt = m_fd >= 0 && ::fcntl(m_fd, F_OFD_SETLK, &sperre) == 0;
    }
    ~InstanzSperre() { freigeben(); }
    InstanzSperre(const InstanzSperre &) = delete;
    InstanzSperre &operator=(const InstanzSperre &) = delete;
    bool gesperrt() const { return m_gesperrt; }
    void freigeben()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
    bool m_gesperrt = false;
};

// A classic fcntl lock of another process. It must be one: this process closing any descriptor
// of the file would drop a classic lock of its own. The child (forked, so async-signal-safe
// calls only) takes the lock, reports and waits for its pipe to close.
class KlassischeSperre {
public:
    KlassischeSperre(const QString &pfad, short art)
    {
        const QByteArray datei = QFile::encodeName(pfad);
        int bericht[2], halten[2];
        if (::pipe2(bericht, O_CLOEXEC) != 0 || ::pipe2(halten, O_CLOEXEC) != 0)
            return;
        m_kind = ::fork();
        if (m_kind == 0) {
            // Nothing else of this process stays open in the child: a lock of the parent's,
            // held by an open file the child shared, would outlive its release.
            ::dup2(halten[0], 0);
            ::dup2(bericht[1], 1);
            ::close_range(3, ~0U, 0);
            const int fd = ::open(datei.constData(), O_RDWR);
            struct flock sperre {};
            sperre.l_type = art;
            sperre.l_whence = SEEK_SET;
            const char ok = fd >= 0 && ::fcntl(fd, F_SETLK, &sperre) == 0 ? '1' : '0';
            (void)!::write(1, &ok, 1);
            char c;
            while (::read(0, &c, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(bericht[1]);
        ::close(halten[0]);
        m_halten = halten[1];
        char ok = '0';
        m_gesperrt = m_kind > 0 && ::read(bericht[0], &ok, 1) == 1 && ok == '1';
        ::close(bericht[0]);
    }
    ~KlassischeSperre() { freigeben(); }
    KlassischeSperre(const KlassischeSperre &) = delete;
    KlassischeSperre &operator=(const KlassischeSperre &) = delete;
    bool gesperrt() const { return m_gesperrt; }
    // Returns once the child, and with it its lock, is gone.
    void freigeben()
    {
        if (m_halten >= 0)
            ::close(m_halten);
        m_halten = -1;
        if (m_kind > 0)
            ::waitpid(m_kind, nullptr, 0);
        m_kind = -1;
    }

private:
    pid_t m_kind = -1;
    int m_halten = -1;
    bool m_gesperrt = false;
};

// The locks the kernel lists for the file: "N: OFDLCK ADVISORY READ -1 fe:00:1234 0 EOF", and
// a request waiting for lock N as "N: -> OFDLCK ...".
struct Eintrag {
    QByteArray nummer;
    bool wartet;
    QByteArray art; // OFDLCK, POSIX, FLOCK
};

QList<Eintrag> sperrenAuf(const QString &pfad)
{
    struct stat info {};
    if (::stat(QFile::encodeName(pfad).constData(), &info) != 0)
        return {};
    const QByteArray knoten = ':' + QByteArray::number(static_cast<qulonglong>(info.st_ino));
    QFile liste(QStringLiteral("/proc/locks"));
    if (!liste.open(QIODevice::ReadOnly))
        return {};
    QList<Eintrag> eintraege;
    for (const QByteArray &zeile : liste.readAll().split('\n')) {
        const QList<QByteArray> teile = zeile.simplified().split(' ');
        if (teile.size() < 6)
            continue;
        bool aufDatei = false;
        for (const QByteArray &t : teile)
            aufDatei = aufDatei || t.endsWith(knoten);
        if (!aufDatei)
            continue;
        const bool wartet = teile[1] == "->";
        eintraege.append({teile[0], wartet, teile[wartet ? 2 : 1]});
    }
    return eintraege;
}

// Whether a request of this program waits for a lock of kind `art` held on the file.
bool wartetAuf(const QString &pfad, const QByteArray &art)
{
    const QList<Eintrag> eintraege = sperrenAuf(pfad);
    for (const Eintrag &w : eintraege) {
        if (!w.wartet || w.art != "OFDLCK")
            continue;
        for (const Eintrag &h : eintraege)
            if (!h.wartet && h.nummer == w.nummer && h.art == art)
                return true;
    }
    return false;
}

// Long enough for any machine: the waits below end by what the test does, not by this.
constexpr std::chrono::seconds Reichlich{60};

bool bisDahin(const std::function<bool()> &bedingung)
{
    const auto ende = std::chrono::steady_clock::now() + Reichlich;
    while (!bedingung()) {
        if (std::chrono::steady_clock::now() > ende)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Appends one record and reports what happened: the record's index, or the failure's text.
QString einSatzAnhaengen(const QString &pfad)
{
    try {
        TSatz satz{};
        satz.ProgrammName.setzen(QStringLiteral("Neu"));
        return QString::number(Dateibefehle::anhaengen(pfad, satz));
    } catch (const DateiFehler &f) {
        return f.text();
    }
}

// Each wait for the lock ends at once as if its limit had passed; before ending, the others'
// turns go on `runden` times (another instance writes in place, or puts a new file at the path),
// after which the lock stays held, or, when `freigeben` is set, the holder lets go and the wait
// gets it.
class Warteschlange : public Dateisystem {
public:
    QString pfad;
    enum class Wechsel { Angehaengt, Ersetzt } wechsel = Wechsel::Angehaengt;
    int runden = 0;
    std::function<void()> freigeben;
    int gewartet = 0;

    int sperrenWarten(int fd, Sperre art, std::chrono::steady_clock::time_point bis) override
    {
        if (++gewartet > runden) {
            if (!freigeben)
                return -EAGAIN;
            freigeben();
            return Dateisystem::sperrenWarten(fd, art, bis);
        }
        const QByteArray satz = rohSatz("Anderer", "a", '\0');
        if (wechsel == Wechsel::Angehaengt) {
            QFile datei(pfad);
            if (datei.open(QIODevice::Append))
                datei.write(satz);
        } else {
            const QString neu = pfad + QStringLiteral(".neu");
            schreibeDatei(neu, dateiInhalt(pfad) + satz);
            QFile::remove(pfad);
            QFile::rename(neu, pfad);
        }
        return -EAGAIN;
    }
};

} // namespace

// A real-time signal the program handles itself is never taken for a wake-up call.
void TstDateisperre::initTestCase()
{
    struct sigaction eigen {};
    eigen.sa_handler = fremdSignalZaehlen;
    sigemptyset(&eigen.sa_mask);
    QVERIFY(::sigaction(SIGRTMAX, &eigen, nullptr) == 0);
    if (!QFile::exists(QStringLiteral("/proc/locks")))
        QSKIP("no /proc/locks to see who waits");
}

void TstDateisperre::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
    QVERIFY(schreibeDatei(pfad(), rohSaetze(2)));
}

// Another instance reads; while a writer waits for it, another program takes a classic shared
// lock beside it. When the instance is done, the writer goes on waiting, now for the stranger,
// and writes once the stranger lets go: a stranger met during the wait is waited for, not
// reported at once.
void TstDateisperre::fremdeSperreWaehrendDesWartens()
{
    const WartezeitFuerTest lang(Reichlich);
    InstanzSperre instanz(pfad(), F_RDLCK);
    QVERIFY(instanz.gesperrt());
    std::atomic<bool> fremdeFrei{false};
    // What the writer ended with, and whether the stranger had let go by then.
    auto schreiber = std::async(std::launch::async, [&] {
        const QString ergebnis = einSatzAnhaengen(pfad());
        return std::make_pair(ergebnis, fremdeFrei.load());
    });
    QVERIFY(bisDahin([&] { return wartetAuf(pfad(), "OFDLCK"); }));

    KlassischeSperre fremd(pfad(), F_RDLCK);
    QVERIFY(fremd.gesperrt());
    instanz.freigeben();
    QVERIFY(bisDahin([&] { return wartetAuf(pfad(), "POSIX"); }));
    fremdeFrei = true;
    fremd.freigeben();

    const auto [ergebnis, nachDemFremden] = schreiber.get();
    QCOMPARE(ergebnis, QStringLiteral("2"));
    QVERIFY(nachDemFremden);
    QCOMPARE(dateiInhalt(pfad()).size(), 3 * Satz);
}

void TstDateisperre::wartenHinterlaesstNichts_data()
{
    QTest::addColumn<bool>("signaleGesperrt"); // the waiting thread blocks every signal, as many helpers do
    QTest::addColumn<bool>("bekommen");        // the lock is let go during the wait
    QTest::newRow("bekommen") << false << true;
    QTest::newRow("Wartezeit um") << false << false;
    QTest::newRow("Faden sperrt alle Signale, bekommen") << true << true;
    QTest::newRow("Faden sperrt alle Signale, Wartezeit um") << true << false;
}

// Whether the wait ends with the lock or at its limit, the thread keeps its signal mask, no
// signal of the wake-up call is left pending to interrupt a later call, and no timer is left.
void TstDateisperre::wartenHinterlaesstNichts()
{
    QFETCH(bool, signaleGesperrt);
    QFETCH(bool, bekommen);
    auto instanz = std::make_unique<InstanzSperre>(pfad(), F_WRLCK);
    QVERIFY(instanz->gesperrt());
    const WartezeitFuerTest wartezeit(bekommen ? std::chrono::milliseconds(Reichlich) : std::chrono::milliseconds(50));

    struct Befund {
        QString ergebnis;
        bool maskeGleich = false;
        bool anhaengig = true;
    };
    auto warter = std::async(std::launch::async, [&] {
        Befund b;
        if (signaleGesperrt) {
            sigset_t alle;
            sigfillset(&alle);
            ::pthread_sigmask(SIG_BLOCK, &alle, nullptr);
        }
        sigset_t vorher, nachher, anhaengig;
        ::pthread_sigmask(SIG_BLOCK, nullptr, &vorher);
        b.ergebnis = einSatzAnhaengen(pfad());
        ::pthread_sigmask(SIG_BLOCK, nullptr, &nachher);
        b.maskeGleich = true;
        for (int s = 1; s <= SIGRTMAX; ++s)
            b.maskeGleich = b.maskeGleich && sigismember(&vorher, s) == sigismember(&nachher, s);
        ::sigpending(&anhaengig);
        b.anhaengig = Weckruf::signal() != 0 && sigismember(&anhaengig, Weckruf::signal()) == 1;
        return b;
    });
    if (bekommen) {
        QVERIFY(bisDahin([&] { return wartetAuf(pfad(), "OFDLCK"); }));
        instanz.reset();
    }
    // A wait that is not interrupted would never end: let it go rather than hang.
    if (warter.wait_for(Reichlich) != std::future_status::ready) {
        instanz.reset();
        warter.wait();
        QFAIL("the wait did not end at its limit");
    }
    const Befund b = warter.get();
    QCOMPARE(b.ergebnis, bekommen ? QStringLiteral("2") : QStringLiteral("E/A-Fehler 32"));
    QVERIFY(b.maskeGleich);
    QVERIFY(!b.anhaengig);
    QVERIFY(Weckruf::signal() != 0);
    QVERIFY(Weckruf::signal() != SIGRTMAX);
    QCOMPARE(fremdeSignale.load(), 0);
    QFile zeitgeber(QStringLiteral("/proc/self/timers"));
    if (zeitgeber.open(QIODevice::ReadOnly))
        QCOMPARE(zeitgeber.readAll(), QByteArray());
}

void TstDateisperre::wartenSolangeEsVorangeht_data()
{
    QTest::addColumn<int>("wechsel"); // Warteschlange::Wechsel
    QTest::addColumn<int>("runden");  // limits passed while the others' turns went on
    QTest::addColumn<bool>("freigeben");
    QTest::addColumn<QString>("ergebnis");
    const int angehaengt = int(Warteschlange::Wechsel::Angehaengt);
    const int ersetzt = int(Warteschlange::Wechsel::Ersetzt);
    QTest::newRow("nichts geht voran") << angehaengt << 0 << false << QStringLiteral("E/A-Fehler 32");
    QTest::newRow("angehängt, dann steht es") << angehaengt << 3 << false << QStringLiteral("E/A-Fehler 32");
    QTest::newRow("ersetzt, dann steht es") << ersetzt << 3 << false << QStringLiteral("E/A-Fehler 32");
    QTest::newRow("angehängt, dann frei") << angehaengt << 3 << true << QStringLiteral("5");
    QTest::newRow("ersetzt, dann frei") << ersetzt << 3 << true << QStringLiteral("5");
}

// The wait's limit counts from the last change of the catalogue, not from the wait's start: a
// waiter that sees the others' turns go on waits on, and gives up only once the limit passes
// without any.
void TstDateisperre::wartenSolangeEsVorangeht()
{
    QFETCH(int, wechsel);
    QFETCH(int, runden);
    QFETCH(bool, freigeben);
    QFETCH(QString, ergebnis);
    auto halter = std::make_unique<InstanzSperre>(pfad(), F_WRLCK);
    QVERIFY(halter->gesperrt());
    Warteschlange fs;
    fs.pfad = pfad();
    fs.wechsel = Warteschlange::Wechsel(wechsel);
    fs.runden = runden;
    if (freigeben)
        fs.freigeben = [&] { halter.reset(); };
    Dateisystem::setzen(&fs);
    const QString bekommen = einSatzAnhaengen(pfad());
    Dateisystem::setzen(nullptr);
    QCOMPARE(bekommen, ergebnis);
    QCOMPARE(fs.gewartet, runden + 1);
    QCOMPARE(dateiInhalt(pfad()).size(), (2 + runden + (freigeben ? 1 : 0)) * Satz);
}

QTEST_GUILESS_MAIN(TstDateisperre)
#include "tst_dateisperre.moc"
