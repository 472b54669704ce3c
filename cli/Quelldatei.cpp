#include "cli/Quelldatei.h"

#include "store/DateiFehler.h"
#include "store/Dateisystem.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace {

#ifdef MADV_POPULATE_WRITE
constexpr int MadvVorbelegen = MADV_POPULATE_WRITE;
#else
constexpr int MadvVorbelegen = 23; // MADV_POPULATE_WRITE, Linux 5.14
#endif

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

Quelldatei::Quelldatei(Quelldatei &&anderes) noexcept
    : m_daten(anderes.m_daten), m_laenge(anderes.m_laenge), m_platz(anderes.m_platz)
{
    anderes.m_daten = nullptr;
    anderes.m_platz = 0;
}

Quelldatei::~Quelldatei()
{
    if (m_daten)
        ::munmap(m_daten, m_platz);
}

// Room for `bytes`, keeping what was read.
void Quelldatei::platz(std::size_t bytes)
{
    // Huge pages where the system gives them: a fraction of the page faults and TLB misses
    // for a text read once from start to end. Otherwise, or on an older kernel, small pages
    // put in place at once.
    void *neu = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (neu == MAP_FAILED)
        throw std::bad_alloc();
    ::madvise(neu, bytes, MADV_HUGEPAGE);
    if (::madvise(neu, bytes, MadvVorbelegen) != 0) {
        ::munmap(neu, bytes);
        neu = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (neu == MAP_FAILED)
            throw std::bad_alloc();
    }
    if (m_daten) {
        std::memcpy(neu, m_daten, m_laenge);
        ::munmap(m_daten, m_platz);
    }
    m_daten = static_cast<char *>(neu);
    m_platz = bytes;
}

Quelldatei Quelldatei::lesen(const QString &pfad)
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
    Quelldatei q;
    q.platz(static_cast<std::size_t>(e.stand.groesse) + 4096);
    for (;;) {
        if (q.m_laenge == q.m_platz)
            q.platz(q.m_platz * 2);
        const long long n = fs.lesen(d.fd, q.m_daten + q.m_laenge, q.m_platz - q.m_laenge);
        if (n < 0)
            throw DateiFehler::ausSystemfehler(static_cast<int>(-n), pfad);
        if (n == 0)
            break;
        q.m_laenge += static_cast<std::size_t>(n);
    }
    const int fd = d.fd;
    d.fd = -1;
    if (const int rc = fs.schliessen(fd); rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, pfad);
    return q;
}
