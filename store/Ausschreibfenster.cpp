#include "store/Ausschreibfenster.h"

#include "store/Dateisystem.h"

#include <cerrno>

Ausschreibfenster::Ausschreibfenster(int fd, std::int64_t anfang, std::int64_t groesse)
    : m_fd(fd), m_groesse(groesse), m_angestossen(anfang), m_abgewartet(anfang)
{
}

int Ausschreibfenster::geschrieben(std::int64_t bis)
{
    Dateisystem &fs = Dateisystem::aktuell();
    for (;;) {
        // Windows end at multiples of their size, so that each holds whole folios of the cache,
        // which drops no part of one.
        const std::int64_t grenze = (m_angestossen / m_groesse + 1) * m_groesse;
        if (bis < grenze)
            return 0;
        // A start that fails leaves the wait for this window to write it.
        fs.ausschreibenAnstossen(m_fd, m_angestossen, grenze - m_angestossen);
        // The window before: mostly on the disk by now, while the one just started is written.
        if (m_warten && m_abgewartet < m_angestossen) {
            const int rc = fs.ausschreibenAbwarten(m_fd, m_abgewartet, m_angestossen - m_abgewartet);
            if (rc == -EINVAL || rc == -ENOSYS || rc == -ESPIPE)
                m_warten = false;
            else if (rc < 0)
                return rc;
            else
                fs.zwischenspeicherFreigeben(m_fd, m_abgewartet, m_angestossen - m_abgewartet);
            m_abgewartet = m_angestossen;
        }
        m_angestossen = grenze;
    }
}
