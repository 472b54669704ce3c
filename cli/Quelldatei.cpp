#include "cli/Quelldatei.h"

#include "store/DateiFehler.h"
#include "store/Dateisystem.h"

#include <cerrno>

namespace {

// Closes the descriptor also when reading fails.
struct Deskriptor {
    int fd;
    ~Deskriptor()
    {
        if (fd >= 0)
            Dateisystem::aktuell().schliessen(fd);
    }
};

} // namespace

std::string Quelldatei::lesen(const QString &pfad)
{
    Dateisystem &fs = Dateisystem::aktuell();
    Deskriptor d{fs.lesendOeffnen(pfad)};
    if (d.fd < 0)
        throw DateiFehler::ausSystemfehler(-d.fd, pfad);
    Dateisystem::Eigenschaften e;
    if (const int rc = fs.status(d.fd, e); rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, pfad);
    if (!e.normaleDatei())
        throw DateiFehler::ausSystemfehler(EACCES, pfad);
    // The size is a hint: a file that grows meanwhile is read to its end.
    std::string inhalt(static_cast<std::size_t>(e.stand.groesse) + 1, '\0');
    std::size_t gelesen = 0;
    for (;;) {
        if (gelesen == inhalt.size())
            inhalt.resize(inhalt.size() * 2);
        const long long n = fs.lesen(d.fd, inhalt.data() + gelesen, inhalt.size() - gelesen);
        if (n < 0)
            throw DateiFehler::ausSystemfehler(static_cast<int>(-n), pfad);
        if (n == 0)
            break;
        gelesen += static_cast<std::size_t>(n);
    }
    inhalt.resize(gelesen);
    const int fd = d.fd;
    d.fd = -1;
    if (const int rc = fs.schliessen(fd); rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, pfad);
    return inhalt;
}
