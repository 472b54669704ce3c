#pragma once

// Fixtures for the store's tests: records written out byte by byte, files and what the
// process holds open.

#include "Rohdaten.h"

#include "store/Dateisperre.h"
#include "store/Fadenstart.h"
#include "store/TSatz.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StoreTest {

constexpr int Satz = 423;

// A record by hand: Kategorie at offset 0 and ProgrammName at offset 31, each a length byte and
// its letters; every other byte is `fuell`, standing for meaningless remains, except that the
// other six length bytes are `fuell` cut to their field's capacity (the texts read the same), so
// that the records make a catalogue.
inline QByteArray rohSatz(const QByteArray &kategorie, const QByteArray &name, char fuell = '\xAA')
{
    QByteArray roh(Satz, fuell);
    static constexpr struct {
        int stelle;
        int kapazitaet;
    } andere[] = {{62, 255}, {318, 30}, {349, 15}, {365, 30}, {396, 15}, {412, 10}};
    for (const auto &f : andere)
        roh[f.stelle]
            = static_cast<char>(std::min(static_cast<unsigned char>(fuell), static_cast<unsigned char>(f.kapazitaet)));
    roh[0] = static_cast<char>(kategorie.size());
    roh.replace(1, kategorie.size(), kategorie);
    roh[31] = static_cast<char>(name.size());
    roh.replace(32, name.size(), name);
    return roh;
}

inline QByteArray rohSaetze(int anzahl)
{
    QByteArray roh;
    for (int i = 0; i < anzahl; ++i)
        roh += rohSatz("Kat" + QByteArray::number(i % 3), "Programm" + QByteArray::number(i), char('a' + i % 26));
    return roh;
}

// A torn end, as a kill inside a write leaves it: the first `bytes` bytes of a record.
inline QByteArray rest(int bytes)
{
    return rohSatz("Rest", "R", 'r').left(bytes);
}

inline bool schreibeDatei(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhalt) == inhalt.size();
}

inline QStringList ordnerInhalt(const QString &ordner)
{
    return QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

inline int offeneDeskriptoren()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// A lock on the file: another program's that holds the file for itself (an exclusive flock),
// or another instance's of this program (a lock per open file, as the store takes it).
class FremdeSperre {
public:
    enum Art { FremdesProgramm, AndereInstanz };

    explicit FremdeSperre(const QString &pfad, Art art = FremdesProgramm)
        : m_fd(::open(QFile::encodeName(pfad).constData(), O_RDWR | O_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        if (art == FremdesProgramm) {
            m_gesperrt = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
            return;
        }
        struct flock sperre {};
        sperre.l_type = F_WRLCK;
        sperre.l_whence = SEEK_SET;
        m_gesperrt = ::fcntl(m_fd, F_OFD_SETLK, &sperre) == 0;
    }
    ~FremdeSperre()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FremdeSperre(const FremdeSperre &) = delete;
    FremdeSperre &operator=(const FremdeSperre &) = delete;
    bool gesperrt() const { return m_gesperrt; }

private:
    int m_fd;
    bool m_gesperrt = false;
};

// Makes a file read-only for this process: by its mode bits, or, for root, whom those do not
// stop, by the file system's immutable flag. wirksam() is false where neither is possible.
class Schreibschutz {
public:
    explicit Schreibschutz(const QString &pfad) : m_pfad(QFile::encodeName(pfad))
    {
        if (::geteuid() != 0) {
            m_wirksam = ::chmod(m_pfad.constData(), 0444) == 0;
            return;
        }
        m_wirksam = unveraenderlich(true);
    }
    ~Schreibschutz()
    {
        if (::geteuid() != 0)
            ::chmod(m_pfad.constData(), 0644);
        else if (m_wirksam)
            unveraenderlich(false);
    }
    Schreibschutz(const Schreibschutz &) = delete;
    Schreibschutz &operator=(const Schreibschutz &) = delete;
    bool wirksam() const { return m_wirksam; }

private:
    bool unveraenderlich(bool an)
    {
        const int fd = ::open(m_pfad.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = an ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QByteArray m_pfad;
    bool m_wirksam = false;
};

// A test's helper thread, joined however the test ends: also when a failed check returns
// early or an exception leaves the test, since a thread still joinable when it is destroyed
// aborts the whole test program and the tests after it never run. What it runs must end on
// its own.
class Helferfaden {
public:
    template <class Aufgabe>
    explicit Helferfaden(Aufgabe &&aufgabe) : m_faden(std::forward<Aufgabe>(aufgabe))
    {
    }
    ~Helferfaden() { verbinden(); }
    Helferfaden(const Helferfaden &) = delete;
    Helferfaden &operator=(const Helferfaden &) = delete;

    void verbinden()
    {
        if (m_faden.joinable())
            m_faden.join();
    }

private:
    std::thread m_faden;
};

// No thread starts while it lives, as on a system that has none left to give: the work that
// would run beside the caller runs where it is handed over.
class OhneFaeden {
public:
    OhneFaeden() { Fadenstart::verweigern(true); }
    ~OhneFaeden() { Fadenstart::verweigern(false); }
    OhneFaeden(const OhneFaeden &) = delete;
    OhneFaeden &operator=(const OhneFaeden &) = delete;
};

// Qt Test ends a test function that runs longer than five minutes (its watchdog,
// QTEST_FUNCTION_TIMEOUT). A test whose work grows with the machine's load (hundreds of runs of
// a child process) can take longer on a loaded machine without anything being wrong: such a
// test calls this before main(), as `const bool ... = StoreTest::ohneZeitgrenze();`, and is
// bounded by CTest's time limit alone. A limit set from outside stays.
inline bool ohneZeitgrenze()
{
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArrayLiteral("2000000000")); // about 23 days
    return true;
}

// How long the store waits for another instance's lock, for the time of one test.
class WartezeitFuerTest {
public:
    explicit WartezeitFuerTest(std::chrono::milliseconds zeit) : m_vorher(Dateisperre::wartezeit())
    {
        Dateisperre::setzeWartezeit(zeit);
    }
    ~WartezeitFuerTest() { Dateisperre::setzeWartezeit(m_vorher); }
    WartezeitFuerTest(const WartezeitFuerTest &) = delete;
    WartezeitFuerTest &operator=(const WartezeitFuerTest &) = delete;

private:
    std::chrono::milliseconds m_vorher;
};

} // namespace StoreTest
