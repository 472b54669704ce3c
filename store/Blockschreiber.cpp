#include "store/Blockschreiber.h"

#include "store/Dateisystem.h"

Blockschreiber::Blockschreiber(int fd, std::int64_t position, std::int64_t sicherung, std::int64_t fenster)
    : m_fd(fd), m_sicherungsschritt(sicherung), m_position(position), m_gesichert(position),
      m_fenster(fd, position, fenster), m_sicherer([this] { sichern(); }), m_schreiber([this] { blockSchreiben(); })
{
}

void Blockschreiber::schreiben(const void *daten, std::size_t bytes)
{
    m_daten = daten;
    m_bytes = bytes;
    m_schreiber.anstossen();
}

int Blockschreiber::warten()
{
    m_schreiber.abwarten();
    return m_fehler.load();
}

int Blockschreiber::abschliessen()
{
    m_schreiber.abwarten();
    m_sicherer.abwarten();
    return m_fehler.load();
}

// After a failure the caller hands over nothing more: warten() reports it first.
void Blockschreiber::blockSchreiben()
{
    std::size_t geschrieben = 0;
    int rc = Dateisystem::aktuell().allesSchreiben(m_fd, m_daten, m_bytes, geschrieben);
    m_position += static_cast<std::int64_t>(geschrieben);
    if (rc == 0)
        rc = m_fenster.geschrieben(m_position);
    if (rc != 0) {
        fehlerMerken(rc);
        return;
    }
    // One flush at a time; the next one takes what was written meanwhile.
    if (m_position - m_gesichert >= m_sicherungsschritt && m_sicherer.frei()) {
        m_gesichert = m_position;
        m_sicherer.anstossen();
    }
}

// A failed flush fails the append: the flush at the end might not see that error again.
void Blockschreiber::sichern()
{
    if (const int rc = Dateisystem::aktuell().synchronisieren(m_fd); rc != 0)
        fehlerMerken(rc);
}

void Blockschreiber::fehlerMerken(int rc)
{
    int keiner = 0;
    m_fehler.compare_exchange_strong(keiner, rc);
}
