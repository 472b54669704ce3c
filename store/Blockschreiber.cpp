#include "store/Blockschreiber.h"

#include "store/Dateisystem.h"

Blockschreiber::Blockschreiber(int fd, std::int64_t position, std::int64_t sicherung, std::int64_t fenster)
    : m_fd(fd), m_sicherungsschritt(sicherung), m_position(position), m_gesichert(position),
      m_fenster(fd, position, fenster), m_faden([this] { laufen(); }), m_sicherer([this] { sichern(); })
{
}

Blockschreiber::~Blockschreiber()
{
    {
        std::unique_lock<std::mutex> l(m_sperre);
        m_signal.wait(l, [this] { return !m_auftrag && !m_sicherung; });
        m_ende = true;
    }
    m_signal.notify_all();
    m_faden.join();
    m_sicherer.join();
}

void Blockschreiber::schreiben(const void *daten, std::size_t bytes)
{
    {
        std::lock_guard<std::mutex> l(m_sperre);
        m_daten = daten;
        m_bytes = bytes;
        m_auftrag = true;
    }
    m_signal.notify_all();
}

int Blockschreiber::warten()
{
    std::unique_lock<std::mutex> l(m_sperre);
    m_signal.wait(l, [this] { return !m_auftrag; });
    return m_fehler;
}

int Blockschreiber::abschliessen()
{
    std::unique_lock<std::mutex> l(m_sperre);
    m_signal.wait(l, [this] { return !m_auftrag && !m_sicherung; });
    return m_fehler;
}

void Blockschreiber::laufen()
{
    std::unique_lock<std::mutex> l(m_sperre);
    for (;;) {
        m_signal.wait(l, [this] { return m_auftrag || m_ende; });
        if (!m_auftrag)
            return;
        const void *daten = m_daten;
        const std::size_t bytes = m_bytes;
        l.unlock();
        // After a failure the caller hands over nothing more: warten() reports it first.
        std::size_t geschrieben = 0;
        int rc = Dateisystem::aktuell().allesSchreiben(m_fd, daten, bytes, geschrieben);
        m_position += static_cast<std::int64_t>(geschrieben);
        if (rc == 0)
            rc = m_fenster.geschrieben(m_position);
        l.lock();
        if (rc != 0 && m_fehler == 0)
            m_fehler = rc;
        // One flush at a time; the next one takes what was written meanwhile.
        if (rc == 0 && !m_sicherung && m_position - m_gesichert >= m_sicherungsschritt) {
            m_gesichert = m_position;
            m_sicherung = true;
        }
        m_auftrag = false;
        m_signal.notify_all();
    }
}

// A failed flush fails the append: the flush at the end might not see that error again.
void Blockschreiber::sichern()
{
    std::unique_lock<std::mutex> l(m_sperre);
    for (;;) {
        m_signal.wait(l, [this] { return m_sicherung || m_ende; });
        if (!m_sicherung)
            return;
        l.unlock();
        const int rc = Dateisystem::aktuell().synchronisieren(m_fd);
        l.lock();
        if (rc != 0 && m_fehler == 0)
            m_fehler = rc;
        m_sicherung = false;
        m_signal.notify_all();
    }
}
