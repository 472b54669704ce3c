/*
 * Wraps the Linux file calls and reports a failure as a negated errno, so that callers test for a
 * value below zero and pass on its negation. aktuell() hands out the object to use, either the
 * real one or the substitute given to setzen(). Composed operations rest on the single calls:
 * allesSchreiben() completes short writes, bereichUebertragen() copies in the kernel and falls
 * back to a buffer, and endziel() follows links under the rule in verknuepfungErlaubt(). For
 * locks, sperren() tries once and tells who is in the way; sperrenWarten() then queues until a
 * deadline.
 */
#include "store/Dateisystem.h"

#include "store/Weckruf.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

Dateisystem *ersatzSystem = nullptr;

// Has to receive the system call's result directly, before anything else can change errno. A count
// or position passes through unchanged; a failure with ENOENT (2) becomes -2.
long long ergebnis(long long wert)
{
    return wert < 0 ? -errno : wert;
}

// The bytes live only as long as the returned array: used as a temporary, its constData() holds
// until the end of the full expression, which covers the system call.
QByteArray nativ(const QString &pfad)
{
    return QFile::encodeName(pfad);
}

// No FIFO or device may block the opening or become the controlling terminal: anything but
// a regular file is refused right after, by looking at what was opened.
constexpr int OeffnenArt = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

int offen(const QString &pfad, int art)
{
    const int fd = ::open(nativ(pfad).constData(), art | OeffnenArt);
    return fd < 0 ? -errno : fd;
}

Dateisystem::Eigenschaften::Art artVon(mode_t modus)
{
    using Art = Dateisystem::Eigenschaften::Art;
    if (S_ISREG(modus))
        return Art::Datei;
    if (S_ISDIR(modus))
        return Art::Ordner;
    if (S_ISLNK(modus))
        return Art::Verknuepfung;
    return Art::Anderes;
}

void uebernehmen(const struct stat &info, Dateisystem::Eigenschaften &ziel)
{
    ziel.stand.geraet = info.st_dev;
    ziel.stand.knoten = info.st_ino;
    ziel.stand.groesse = info.st_size;
    // Widened before the multiplication so that it is done in 64 bits: 2 s and 5 ns become
    // 2000000005.
    ziel.stand.geaendertNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    ziel.art = artVon(info.st_mode);
    // Keeps the set-user-ID, set-group-ID and sticky bits besides the nine permission bits;
    // verknuepfungErlaubt() needs the sticky one.
    ziel.rechte = info.st_mode & 07777;
    ziel.besitzer = info.st_uid;
    ziel.gruppe = info.st_gid;
    // The number of hard links; an unnamed file has 0.
    ziel.namen = info.st_nlink;
}

// An exclusive flock of another program. This program never takes one, so whoever holds it is
// a stranger; the probe's shared lock is let go at once.
int flockBelegt(int fd)
{
    // A shared request is refused only by an exclusive holder, so other shared holders go
    // unnoticed. The result is 0 for free, 1 for held, negative for an error.
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        return 0;
    }
    if (errno == EWOULDBLOCK)
        return 1;
    // A file system without flock has no such holder.
    return errno == ENOLCK || errno == EINVAL || errno == ENOTSUP ? 0 : -errno;
}

// The whole file, from its start to wherever its end will be.
struct flock ganzeDatei(Dateisystem::Sperre art)
{
    // The zeroed fields count: start 0 with length 0 means up to any future end, and the F_OFD
    // commands demand a pid of 0.
    struct flock sperre {};
    sperre.l_type = art == Dateisystem::Sperre::Lesen ? F_RDLCK : F_WRLCK;
    sperre.l_whence = SEEK_SET;
    return sperre;
}

} // namespace

int Dateisystem::oeffnen(const QString &pfad)
{
    return offen(pfad, O_RDWR);
}
int Dateisystem::lesendOeffnen(const QString &pfad)
{
    return offen(pfad, O_RDONLY);
}

// O_EXCL makes an existing name fail with EEXIST, even a dangling link, so nothing is opened or
// cut short. The umask still reduces `rechte`.
int Dateisystem::neuErzeugen(const QString &pfad, unsigned rechte)
{
    const int fd = ::open(nativ(pfad).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(rechte));
    return fd < 0 ? -errno : fd;
}

int Dateisystem::unbenanntErzeugen(const QString &ordner)
{
    const QByteArray o = nativ(ordner);
    const int fd = ::open(o.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    // Older kernels and some file systems know no O_TMPFILE.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return -errno;
    // mkostemp() writes the chosen name into this buffer, so it must be a writable copy. Once the
    // name is unlinked, the file lives on through its descriptor alone.
    QByteArray muster = o + "/.tlm-XXXXXX";
    const int ersatz = ::mkostemp(muster.data(), O_CLOEXEC);
    if (ersatz < 0)
        return -errno;
    ::unlink(muster.constData());
    return ersatz;
}

// May deliver fewer bytes than asked for; 0 means the end of the file. An interrupted call has
// read nothing, so repeating it loses no data.
long long Dateisystem::lesen(int fd, void *ziel, std::size_t anzahl)
{
    long long n;
    do
        n = ::read(fd, ziel, anzahl);
    while (n < 0 && errno == EINTR);
    return ergebnis(n);
}

// May write only a part; allesSchreiben() is the one that carries on.
long long Dateisystem::schreiben(int fd, const void *quelle, std::size_t anzahl)
{
    long long n;
    do
        n = ::write(fd, quelle, anzahl);
    while (n < 0 && errno == EINTR);
    return ergebnis(n);
}

long long Dateisystem::suchen(int fd, std::int64_t position)
{
    return ergebnis(::lseek(fd, position, SEEK_SET));
}

int Dateisystem::status(int fd, Eigenschaften &ziel)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return -errno;
    uebernehmen(info, ziel);
    return 0;
}

// Also lengthens a file, filling it with zeros. The descriptor's position stays where it was, even
// behind the new end.
int Dateisystem::kuerzen(int fd, std::int64_t laenge)
{
    return static_cast<int>(ergebnis(::ftruncate(fd, laenge)));
}

int Dateisystem::synchronisieren(int fd)
{
    return static_cast<int>(ergebnis(::fsync(fd)));
}

// Starts the write-out of the range without waiting for it to finish. It covers neither metadata
// nor the disk's own cache, so it cannot stand in for synchronisieren().
int Dateisystem::ausschreibenAnstossen(int fd, std::int64_t von, std::int64_t laenge)
{
    return static_cast<int>(ergebnis(::sync_file_range(fd, von, laenge, SYNC_FILE_RANGE_WRITE)));
}

int Dateisystem::ausschreibenAbwarten(int fd, std::int64_t von, std::int64_t laenge)
{
    // Waits for a write-out already under way, starts one for pages changed since, and waits for
    // that too.
    constexpr unsigned Ganz = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
    int rc;
    do
        rc = ::sync_file_range(fd, von, laenge, Ganz);
    while (rc < 0 && errno == EINTR);
    return static_cast<int>(ergebnis(rc));
}

// Drops only pages already written out; changed ones stay in the cache, so the range should be
// written out first.
int Dateisystem::zwischenspeicherFreigeben(int fd, std::int64_t von, std::int64_t laenge)
{
    // posix_fadvise() returns the errno itself.
    return -::posix_fadvise(fd, von, laenge, POSIX_FADV_DONTNEED);
}

int Dateisystem::schliessen(int fd)
{
    // After close() the descriptor is gone even when it reports an error: never retry.
    return static_cast<int>(ergebnis(::close(fd)));
}

// Sets the bits exactly, since fchmod() ignores the umask that applies in neuErzeugen().
int Dateisystem::rechteSetzen(int fd, unsigned rechte)
{
    return static_cast<int>(ergebnis(::fchmod(fd, static_cast<mode_t>(rechte))));
}

// A change of owner can clear the set-user-ID and set-group-ID bits, so rights containing them
// have to be set afterwards.
int Dateisystem::besitzerSetzen(int fd, unsigned besitzer, unsigned gruppe)
{
    return static_cast<int>(ergebnis(::fchown(fd, besitzer, gruppe)));
}

// Copies the extended attributes one by one and stops at the first failure; those already set on
// `nach` remain. A source file system without attributes counts as having none to copy.
int Dateisystem::attributeUebertragen(const QString &von, int nach)
{
    const QByteArray quelle = nativ(von);
    std::vector<char> namen;
    for (;;) {
        // Without a buffer the call returns only the size needed. The list can change before the
        // second call, hence the loop and the later cut to `n`.
        const ssize_t laenge = ::listxattr(quelle.constData(), nullptr, 0);
        if (laenge < 0)
            return errno == ENOTSUP ? 0 : -errno;
        if (laenge == 0)
            return 0;
        namen.resize(static_cast<std::size_t>(laenge));
        const ssize_t n = ::listxattr(quelle.constData(), namen.data(), namen.size());
        if (n >= 0) {
            namen.resize(static_cast<std::size_t>(n));
            break;
        }
        if (errno != ERANGE) // the list grew meanwhile: ask again
            return -errno;
    }
    std::vector<char> wert;
    // The names lie end to end, each closed by a zero byte: for "user.a" and "user.b" the list has
    // 14 bytes and `i` runs 0, 7, 14.
    for (std::size_t i = 0; i < namen.size(); i += std::char_traits<char>::length(namen.data() + i) + 1) {
        const char *name = namen.data() + i;
        const ssize_t laenge = ::getxattr(quelle.constData(), name, nullptr, 0);
        if (laenge < 0)
            return -errno;
        wert.resize(static_cast<std::size_t>(laenge));
        const ssize_t n = ::getxattr(quelle.constData(), name, wert.data(), wert.size());
        if (n < 0)
            return -errno;
        if (::fsetxattr(nach, name, wert.data(), static_cast<std::size_t>(n), 0) != 0)
            return -errno;
    }
    return 0;
}

int Dateisystem::loslassen(int fd)
{
    return ::close(fd) == 0 ? 0 : -errno;
}

// Both descriptors share one open file, and with it the position and the F_OFD locks: a lock not
// released explicitly lasts until the last of them is closed.
int Dateisystem::verdoppeln(int fd)
{
    const int neu = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return neu < 0 ? -errno : neu;
}

// Tries once, without waiting. -EAGAIN means another instance holds the lock and waiting makes
// sense; -EBUSY means a stranger does.
int Dateisystem::sperren(int fd, Sperre art)
{
    if (const int belegt = flockBelegt(fd); belegt != 0)
        return belegt > 0 ? -EBUSY : belegt;
    struct flock sperre = ganzeDatei(art);
    if (::fcntl(fd, F_OFD_SETLK, &sperre) == 0)
        return 0;
    if (errno != EAGAIN && errno != EACCES)
        return -errno;
    // Instances of this program lock per open file (the holder's pid reads -1); a classic lock
    // belongs to a process that holds the file for itself.
    struct flock halter = ganzeDatei(art);
    // If the holder let go between the two calls, l_type comes back as F_UNLCK and the answer
    // stays -EAGAIN, so the caller goes on to wait.
    if (::fcntl(fd, F_OFD_GETLK, &halter) == 0 && halter.l_type != F_UNLCK && halter.l_pid > 0)
        return -EBUSY;
    return -EAGAIN;
}

// Takes the exclusive lock at once or fails. Unlike sperren(), it neither probes for a flock nor
// tells a stranger from another instance.
int Dateisystem::festhalten(int fd)
{
    struct flock sperre = ganzeDatei(Sperre::Schreiben);
    if (::fcntl(fd, F_OFD_SETLK, &sperre) == 0)
        return 0;
    return errno == EACCES ? -EAGAIN : -errno;
}

int Dateisystem::sperrenWarten(int fd, Sperre art, std::chrono::steady_clock::time_point bis)
{
    struct flock sperre = ganzeDatei(art);
    // Stands for "time ran out": it is what remains when the loop ends without the lock.
    int rc = -EAGAIN;
    {
        // The inner block ends the wake-up call before the flock probe below.
        Weckruf weckruf(bis);
        while (!weckruf.abgelaufen()) {
            if (weckruf.bereit()) {
                // Sleeps in the kernel until the lock is granted or a signal interrupts; the loop
                // condition then decides whether the deadline has passed.
                if (::fcntl(fd, F_OFD_SETLKW, &sperre) == 0) {
                    rc = 0;
                    break;
                }
                // EINTR: the wake-up call, or another signal of the process; the loop tells.
                if (errno != EINTR)
                    return -errno;
                continue;
            }
            // No signal or timer to be had: nothing would end a wait in the kernel, so look
            // again and again, as a last resort.
            if (::fcntl(fd, F_OFD_SETLK, &sperre) == 0) {
                rc = 0;
                break;
            }
            if (errno != EAGAIN && errno != EACCES)
                return -errno;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    if (rc != 0)
        return rc;
    // A flock is no fcntl lock: the kernel's queue knows nothing of one taken meanwhile.
    if (const int belegt = flockBelegt(fd); belegt != 0) {
        // The lock was already granted, but the caller is about to be told of a failure and must
        // not be left holding it.
        struct flock frei = ganzeDatei(art);
        frei.l_type = F_UNLCK;
        ::fcntl(fd, F_OFD_SETLK, &frei);
        return belegt > 0 ? -EBUSY : belegt;
    }
    return 0;
}

// With `folgen` the target of a link is described, otherwise the link itself. A dangling link thus
// gives -ENOENT in the first case and succeeds in the second. On failure `ziel` is left as it was.
int Dateisystem::eigenschaften(const QString &pfad, Eigenschaften &ziel, bool folgen)
{
    struct stat info {};
    const QByteArray p = nativ(pfad);
    if ((folgen ? ::stat(p.constData(), &info) : ::lstat(p.constData(), &info)) != 0)
        return -errno;
    uebernehmen(info, ziel);
    return 0;
}

int Dateisystem::verknuepfungLesen(const QString &pfad, QString &ziel)
{
    char text[PATH_MAX];
    const ssize_t n = ::readlink(nativ(pfad).constData(), text, sizeof text);
    if (n < 0)
        return -errno;
    // readlink() cuts a long text silently, so a full buffer may hold only part of it. It adds no
    // closing zero either, which is why the length is passed on below.
    if (static_cast<std::size_t>(n) == sizeof text)
        return -ENAMETOOLONG;
    ziel = QFile::decodeName(QByteArray(text, static_cast<int>(n)));
    return 0;
}

// Replaces an existing target file in one step; across file systems it fails with -EXDEV.
int Dateisystem::umbenennen(const QString &von, const QString &nach)
{
    return static_cast<int>(ergebnis(::rename(nativ(von).constData(), nativ(nach).constData())));
}

// The kernel checks and renames in one step, so an existing target gives -EEXIST with no gap for
// another process.
int Dateisystem::umbenennenOhneErsatz(const QString &von, const QString &nach)
{
    return static_cast<int>(
        ergebnis(::renameat2(AT_FDCWD, nativ(von).constData(), AT_FDCWD, nativ(nach).constData(), RENAME_NOREPLACE)));
}

int Dateisystem::verknuepfen(const QString &von, const QString &nach)
{
    return static_cast<int>(ergebnis(::linkat(AT_FDCWD, nativ(von).constData(), AT_FDCWD, nativ(nach).constData(), 0)));
}

int Dateisystem::loeschen(const QString &pfad)
{
    return static_cast<int>(ergebnis(::unlink(nativ(pfad).constData())));
}

// Qt tells no reason: either the file is in the trash, or it is where it was.
int Dateisystem::inPapierkorb(const QString &pfad)
{
    return QFile::moveToTrash(pfad) ? 0 : -ENOTSUP;
}

int Dateisystem::klonen(int von, int nach)
{
    // The call is made on the target and takes the source as its argument. Both files then share
    // their blocks until one is written to.
    return static_cast<int>(ergebnis(::ioctl(nach, FICLONE, von)));
}

long long Dateisystem::bereichKopieren(int von, std::int64_t vonStelle, int nach, std::int64_t nachStelle,
                                       std::size_t anzahl)
{
    // The kernel advances these copies, so neither descriptor's own position moves.
    loff_t a = vonStelle;
    loff_t b = nachStelle;
    long long n;
    do
        n = ::copy_file_range(von, &a, nach, &b, anzahl, 0);
    while (n < 0 && errno == EINTR);
    return ergebnis(n);
}

// Adds to `namen` without clearing it; if reading fails midway, the names found so far stay in the
// list.
int Dateisystem::ordnerLesen(const QString &ordner, const QString &anfang, QStringList &namen)
{
    DIR *ordnerStrom = ::opendir(nativ(ordner).constData());
    if (ordnerStrom == nullptr)
        return -errno;
    const QByteArray beginn = nativ(anfang);
    int rc = 0;
    for (;;) {
        // readdir() returns null both at the end and on an error. Only a cleared errno tells them
        // apart, and at the end it makes `rc` 0.
        errno = 0;
        const dirent *eintrag = ::readdir(ordnerStrom);
        if (eintrag == nullptr) {
            rc = -errno;
            break;
        }
        const char *name = eintrag->d_name;
        if (std::strncmp(name, beginn.constData(), static_cast<std::size_t>(beginn.size())) != 0
            || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        namen << QFile::decodeName(name);
    }
    ::closedir(ordnerStrom);
    return rc;
}

// Syncing a file does not secure its entry in the folder; after a creation or a rename the folder
// needs its own fsync().
int Dateisystem::ordnerSynchronisieren(const QString &ordner)
{
    const int fd = ::open(nativ(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    // Stored before close(), which could overwrite errno.
    const int rc = ::fsync(fd) == 0 ? 0 : -errno;
    ::close(fd);
    return rc;
}

// `geschrieben` is valid on failure too: if 60 of 100 bytes go out and the next write meets
// ENOSPC, it holds 60 and the result is -ENOSPC.
int Dateisystem::allesSchreiben(int fd, const void *quelle, std::size_t anzahl, std::size_t &geschrieben)
{
    const char *daten = static_cast<const char *>(quelle);
    geschrieben = 0;
    while (geschrieben < anzahl) {
        const long long n = schreiben(fd, daten + geschrieben, anzahl - geschrieben);
        if (n < 0)
            return static_cast<int>(n);
        // A write of nothing sets no errno and would keep this loop turning forever, so it gets a
        // code of its own.
        if (n == 0)
            return KeinPlatz;
        geschrieben += static_cast<std::size_t>(n);
    }
    return 0;
}

unsigned Dateisystem::nutzer()
{
    return ::geteuid();
}

namespace {

// These codes mean that this copy cannot be done in the kernel for these files. Others, such as
// EIO or ENOSPC, would meet a plain copy as well and are passed on.
bool kernelKannNicht(long long rc)
{
    return rc == -EXDEV || rc == -EINVAL || rc == -ENOSYS || rc == -EOPNOTSUPP || rc == -ENOTSUP;
}

} // namespace

int Dateisystem::bereichUebertragen(int von, std::int64_t vonStelle, int nach, std::int64_t nachStelle,
                                    std::int64_t laenge)
{
    // In the kernel while it goes; the first refusal sends the rest through this process.
    constexpr std::size_t Schritt = std::size_t(1) << 30;
    // Goes in steps of at most 1 GiB, so 2.5 GiB take at least three calls. Each advances by what
    // was really copied, which leaves the right remainder for the loop below.
    while (laenge > 0) {
        const long long n = bereichKopieren(von, vonStelle, nach, nachStelle,
                                            static_cast<std::size_t>(std::min<std::int64_t>(laenge, Schritt)));
        if (kernelKannNicht(n))
            break;
        if (n < 0)
            return static_cast<int>(n);
        // The source ended before `laenge` bytes were found. Without this the loop would never
        // finish.
        if (n == 0)
            return -ENODATA;
        vonStelle += n;
        nachStelle += n;
        laenge -= n;
    }
    // The 1 MiB buffer is allocated only if the kernel left something to copy.
    std::vector<char> puffer(laenge > 0 ? std::size_t(1) << 20 : 0);
    while (laenge > 0) {
        // Both descriptors are positioned in every round, because the kernel copy did not move
        // them. This path does move them, so a caller cannot count on their position afterwards.
        if (const long long rc = suchen(von, vonStelle); rc < 0)
            return static_cast<int>(rc);
        const long long n = lesen(von, puffer.data(),
                                  static_cast<std::size_t>(std::min(laenge, static_cast<std::int64_t>(puffer.size()))));
        if (n < 0)
            return static_cast<int>(n);
        if (n == 0)
            return -ENODATA;
        if (const long long rc = suchen(nach, nachStelle); rc < 0)
            return static_cast<int>(rc);
        std::size_t geschrieben = 0;
        if (const int rc = allesSchreiben(nach, puffer.data(), static_cast<std::size_t>(n), geschrieben); rc != 0)
            return rc;
        vonStelle += n;
        nachStelle += n;
        laenge -= n;
    }
    return 0;
}

// Answers false on any failure, a forbidden folder included; Dateibefehle::existiert() throws in
// that case.
bool Dateisystem::existiert(const QString &pfad)
{
    Eigenschaften e;
    return eigenschaften(pfad, e, true) == 0;
}

// Asks whether the name is taken, so a dangling link counts here though existiert() denies it.
bool Dateisystem::belegt(const QString &pfad)
{
    Eigenschaften e;
    return eigenschaften(pfad, e, false) == 0;
}

bool Dateisystem::istOrdner(const QString &pfad)
{
    Eigenschaften e;
    return eigenschaften(pfad, e, true) == 0 && e.art == Eigenschaften::Art::Ordner;
}

// Follows links at the last part of the path only; the kernel resolves those in the folders before
// it. A name where nothing stands ends the chain successfully, giving the place where a file would
// be created.
int Dateisystem::endziel(const QString &pfad, QString &ziel)
{
    constexpr int HoechstensVerknuepfungen = 40; // as the kernel allows
    QString p = pfad;
    for (int i = 0; i < HoechstensVerknuepfungen; ++i) {
        Eigenschaften e;
        const int rc = eigenschaften(p, e, false);
        if (rc < 0 && rc != -ENOENT)
            return rc;
        // `rc` is tested first, since `e` is not filled in when nothing was found.
        if (rc == -ENOENT || e.art != Eigenschaften::Art::Verknuepfung) {
            ziel = QFileInfo(p).absoluteFilePath();
            return 0;
        }
        // Another user's link in /tmp may lead to any file of this one's: neither read nor
        // written, nor created, through it.
        if (const int r = verknuepfungErlaubt(p, e); r < 0)
            return r;
        QString text;
        if (const int r = verknuepfungLesen(p, text); r < 0)
            return r;
        // A relative text counts from the link's own folder: "b/c" read from /a/l leads to /a/b/c.
        p = text.startsWith(QLatin1Char('/')) ? text : QFileInfo(p).absolutePath() + QLatin1Char('/') + text;
    }
    return -ELOOP;
}

int Dateisystem::geschuetztFolgen(const QString &pfad, Eigenschaften &ziel)
{
    // The chain is walked for the rule alone; what the path leads to is the kernel's answer, which
    // also knows links whose text names no path (/proc/self/fd/N of an unnamed file).
    QString echt;
    if (const int rc = endziel(pfad, echt); rc < 0)
        return rc;
    return eigenschaften(pfad, ziel, true);
}

int Dateisystem::verknuepfungErlaubt(const QString &pfad, const Eigenschaften &verknuepfung)
{
    constexpr unsigned Klebend = S_ISVTX;
    constexpr unsigned FuerAlleSchreibbar = S_IWOTH;
    Eigenschaften ordner;
    if (const int rc = eigenschaften(QFileInfo(pfad).absolutePath(), ordner, true); rc < 0)
        return rc;
    // The rule applies only in a folder that is both sticky and writable for all, as with mode
    // 1777; in one with 0755 or 1755 every link may be followed.
    if ((ordner.rechte & Klebend) == 0 || (ordner.rechte & FuerAlleSchreibbar) == 0)
        return 0;
    // For user 1000 in a /tmp owned by root, links of 1000 and of root pass, while one of user
    // 1001 gives -EACCES.
    return verknuepfung.besitzer == nutzer() || verknuepfung.besitzer == ordner.besitzer ? 0 : -EACCES;
}

Dateisystem &Dateisystem::aktuell()
{
    static Dateisystem echt;
    return ersatzSystem ? *ersatzSystem : echt;
}

// Keeps only the pointer and takes no ownership: the substitute must live until another is set.
// Null brings the real system back.
void Dateisystem::setzen(Dateisystem *ersatz)
{
    ersatzSystem = ersatz;
}
