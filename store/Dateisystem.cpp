#include "store/Dateisystem.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Dateisystem *ersatzSystem = nullptr;

long long ergebnis(long long wert)
{
    return wert < 0 ? -errno : wert;
}

// Another program's exclusive lock on the file, the way a program that opens it without
// sharing would hold it.
bool fremdGesperrt(int fd)
{
    struct flock sperre {};
    sperre.l_type = F_RDLCK;
    sperre.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &sperre) != 0)
        return false;
    return sperre.l_type != F_UNLCK;
}

int geteiltOeffnen(const QByteArray &pfad, int art)
{
    const int fd = ::open(pfad.constData(), art | O_CLOEXEC, 0666);
    if (fd < 0)
        return -errno;
    if (fremdGesperrt(fd)) {
        ::close(fd);
        return -EAGAIN;
    }
    return fd;
}

} // namespace

int Dateisystem::oeffnen(const QByteArray &pfad) { return geteiltOeffnen(pfad, O_RDWR); }
int Dateisystem::erzeugen(const QByteArray &pfad) { return geteiltOeffnen(pfad, O_RDWR | O_CREAT); }
int Dateisystem::lesendOeffnen(const QByteArray &pfad) { return geteiltOeffnen(pfad, O_RDONLY); }

int Dateisystem::neuErzeugen(const QByteArray &pfad, unsigned rechte)
{
    const int fd = ::open(pfad.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(rechte));
    return fd < 0 ? -errno : fd;
}

int Dateisystem::rechteSetzen(int fd, unsigned rechte)
{
    return static_cast<int>(ergebnis(::fchmod(fd, static_cast<mode_t>(rechte))));
}

int Dateisystem::eigenschaften(const QByteArray &pfad, Eigenschaften &ziel)
{
    struct stat info {};
    if (::stat(pfad.constData(), &info) != 0)
        return -errno;
    ziel.geraet = info.st_dev;
    ziel.knoten = info.st_ino;
    ziel.rechte = info.st_mode & 07777;
    ziel.normaleDatei = S_ISREG(info.st_mode);
    return 0;
}

int Dateisystem::echterPfad(const QByteArray &pfad, QByteArray &ziel)
{
    char *echt = ::realpath(pfad.constData(), nullptr);
    if (!echt)
        return -errno;
    ziel = QByteArray(echt);
    ::free(echt);
    return 0;
}

long long Dateisystem::lesen(int fd, void *ziel, std::size_t anzahl)
{
    long long n;
    do n = ::read(fd, ziel, anzahl);
    while (n < 0 && errno == EINTR);
    return ergebnis(n);
}

long long Dateisystem::schreiben(int fd, const void *quelle, std::size_t anzahl)
{
    long long n;
    do n = ::write(fd, quelle, anzahl);
    while (n < 0 && errno == EINTR);
    return ergebnis(n);
}

long long Dateisystem::suchen(int fd, std::int64_t position)
{
    return ergebnis(::lseek(fd, position, SEEK_SET));
}

long long Dateisystem::groesse(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return -errno;
    return info.st_size;
}

int Dateisystem::kuerzen(int fd, std::int64_t laenge)
{
    return static_cast<int>(ergebnis(::ftruncate(fd, laenge)));
}

int Dateisystem::synchronisieren(int fd)
{
    return static_cast<int>(ergebnis(::fsync(fd)));
}

int Dateisystem::schliessen(int fd)
{
    // After close() the descriptor is gone even when it reports an error: never retry.
    return static_cast<int>(ergebnis(::close(fd)));
}

int Dateisystem::umbenennen(const QByteArray &von, const QByteArray &nach)
{
    return static_cast<int>(ergebnis(::rename(von.constData(), nach.constData())));
}

int Dateisystem::loeschen(const QByteArray &pfad)
{
    return static_cast<int>(ergebnis(::unlink(pfad.constData())));
}

int Dateisystem::ordnerSynchronisieren(const QByteArray &ordner)
{
    const int fd = ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    const int rc = ::fsync(fd) == 0 ? 0 : -errno;
    ::close(fd);
    return rc;
}

Dateisystem &Dateisystem::aktuell()
{
    static Dateisystem echt;
    return ersatzSystem ? *ersatzSystem : echt;
}

void Dateisystem::setzen(Dateisystem *ersatz)
{
    ersatzSystem = ersatz;
}
