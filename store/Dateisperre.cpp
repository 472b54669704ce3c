#include "store/Dateisperre.h"

#include "store/DateiFehler.h"

#include <cerrno>

namespace {

// A write takes milliseconds, a rebuild of a million records about a second.
std::chrono::milliseconds warten{3000};

// What the waiter can see of the others' turns: the file it waits for (written in place) and
// the file the path leads to (replaced by an import or a compaction). An unreadable state
// counts as a state of its own, so that it is never mistaken for a change.
struct Anblick {
    Dateistand offen;
    Dateistand amPfad;
    bool operator==(const Anblick &andere) const { return offen == andere.offen && amPfad == andere.amPfad; }
};

Anblick anblick(int fd, const QString &pfad)
{
    Dateisystem &fs = Dateisystem::aktuell();
    Anblick a;
    Dateisystem::Eigenschaften e;
    if (fs.status(fd, e) == 0)
        a.offen = e.stand;
    if (fs.eigenschaften(pfad, e, true) == 0)
        a.amPfad = e.stand;
    return a;
}

} // namespace

// The first try tells a stranger's lock (EBUSY, at once) from another instance's; that one is
// waited for in the kernel's queue rather than looked at again and again. The kernel hands a
// released lock to whichever waiter runs first, not to the one that came first, and every
// import replaces the file, so that its waiters queue anew at the new one: under many writers a
// waiter may see several others pass before its turn. What the limit guards against is a lock
// that does not move (a command hung while it holds it, a stranger's program): the wait gives
// up when the limit passes without the catalogue changing, written in place or replaced, and
// waits on while the others' turns go on.
void Dateisperre::nehmen(int fd, Dateisystem::Sperre art, const QString &pfad)
{
    Dateisystem &fs = Dateisystem::aktuell();
    int rc = fs.sperren(fd, art);
    if (rc == -EAGAIN) {
        Anblick zuletzt = anblick(fd, pfad);
        for (;;) {
            rc = fs.sperrenWarten(fd, art, std::chrono::steady_clock::now() + warten);
            if (rc != -EAGAIN)
                break;
            const Anblick jetzt = anblick(fd, pfad);
            if (jetzt == zuletzt)
                break;
            zuletzt = jetzt;
        }
    }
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
