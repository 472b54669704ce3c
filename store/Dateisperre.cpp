#include "store/Dateisperre.h"

#include "store/DateiFehler.h"

#include <cerrno>

namespace {

// A write takes milliseconds, a rebuild of a million records about a second.
std::chrono::milliseconds warten{3000};

} // namespace

// The first try tells a stranger's lock (EBUSY, at once) from another instance's; that one is
// waited for in the kernel's queue, which wakes its waiters in the order they came, where
// looking again and again left the lock to whoever happened to look right after a release.
void Dateisperre::nehmen(int fd, Dateisystem::Sperre art, const QString &pfad)
{
    Dateisystem &fs = Dateisystem::aktuell();
    const auto bis = std::chrono::steady_clock::now() + warten;
    int rc = fs.sperren(fd, art);
    if (rc == -EAGAIN)
        rc = fs.sperrenWarten(fd, art, bis);
    if (rc != 0)
        throw DateiFehler::ausSystemfehler(-rc, pfad);
}

std::chrono::milliseconds Dateisperre::wartezeit()
{
    return warten;
}

void Dateisperre::setzeWartezeit(std::chrono::milliseconds zeit)
{
    warten = zeit;
}
