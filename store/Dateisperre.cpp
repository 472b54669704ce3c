#include "store/Dateisperre.h"

#include "store/DateiFehler.h"

#include <cerrno>
#include <thread>

namespace {

// A write takes milliseconds, a rebuild of a million records about a second.
std::chrono::milliseconds warten{3000};
constexpr std::chrono::milliseconds Nachsehen{5};

} // namespace

void Dateisperre::nehmen(int fd, Dateisystem::Sperre art, const QString &pfad)
{
    const auto ende = std::chrono::steady_clock::now() + warten;
    for (;;) {
        const int rc = Dateisystem::aktuell().sperren(fd, art);
        if (rc == 0)
            return;
        if (rc != -EAGAIN || std::chrono::steady_clock::now() >= ende)
            throw DateiFehler::ausSystemfehler(-rc, pfad);
        std::this_thread::sleep_for(Nachsehen);
    }
}

std::chrono::milliseconds Dateisperre::wartezeit()
{
    return warten;
}

void Dateisperre::setzeWartezeit(std::chrono::milliseconds zeit)
{
    warten = zeit;
}
