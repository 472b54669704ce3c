/*
 * Opens a path read-only and compares the opened file's identity with the expected one, so the
 * descriptor handed out stays on that file even if the path is replaced later.
 */
#include "store/Zweitzugriff.h"

#include "store/DateiFehler.h"
#include "store/Dateisystem.h"

#include <cerrno>

Zweitzugriff::Zweitzugriff(const QString &pfad, const Dateistand &stand)
    : m_pfad(pfad), m_fd(Dateisystem::aktuell().lesendOeffnen(pfad))
{
    if (m_fd < 0)
        throw DateiFehler::ausSystemfehler(-m_fd, pfad);
    Dateisystem::Eigenschaften e;
    // Asked of the descriptor, not the path: a swap after the open cannot slip past the
    // comparison.
    int rc = Dateisystem::aktuell().status(m_fd, e);
    // Only another program replaces a file whose lock this command holds.
    if (rc == 0 && !e.stand.gleicheDatei(stand))
        rc = -EBUSY;
    // The destructor does not run when a constructor throws, so the descriptor is closed here.
    if (rc < 0) {
        Dateisystem::aktuell().schliessen(m_fd);
        throw DateiFehler::ausSystemfehler(-rc, pfad);
    }
}

Zweitzugriff::~Zweitzugriff()
{
    if (m_fd >= 0)
        Dateisystem::aktuell().schliessen(m_fd);
}

void Zweitzugriff::schliessen()
{
    const int fd = m_fd;
    // Cleared before closing, so that the destructor does not close the same number again when
    // this throws.
    m_fd = -1;
    if (const int rc = Dateisystem::aktuell().schliessen(fd); rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, m_pfad);
}
