#include "cli/Vorausleser.h"

#include "cli/CsvLeser.h"

Vorausleser::Vorausleser() : m_saetze(Vorrat), m_faden([this] { laufen(); }) {}

Vorausleser::~Vorausleser()
{
    abbrechen();
    {
        std::lock_guard<std::mutex> l(m_sperre);
        m_ende = true;
    }
    m_signal.notify_all();
    m_faden.join();
}

void Vorausleser::starten(const Satzbau::Regeln &regeln, std::string_view daten, char trenner, bool ganz)
{
    {
        std::lock_guard<std::mutex> l(m_sperre);
        m_regeln = &regeln;
        m_daten = daten;
        m_trenner = trenner;
        m_ganz = ganz;
        m_abbruch.store(false, std::memory_order_relaxed);
        m_auftrag = true;
    }
    m_signal.notify_all();
}

Vorausleser::Ergebnis Vorausleser::abwarten()
{
    std::unique_lock<std::mutex> l(m_sperre);
    m_signal.wait(l, [this] { return !m_auftrag; });
    return m_ergebnis;
}

void Vorausleser::abbrechen()
{
    m_abbruch.store(true, std::memory_order_relaxed);
    abwarten();
}

void Vorausleser::laufen()
{
    std::unique_lock<std::mutex> l(m_sperre);
    for (;;) {
        m_signal.wait(l, [this] { return m_auftrag || m_ende; });
        if (!m_auftrag)
            return;
        l.unlock();
        const Ergebnis e = lesen();
        l.lock();
        m_ergebnis = e;
        m_auftrag = false;
        m_signal.notify_all();
    }
}

// Up to the first row that fails, whatever the failure: the import reads that row itself and
// reports it as it would have anyway.
Vorausleser::Ergebnis Vorausleser::lesen()
{
    CsvLeser leser(m_daten, m_trenner, m_ganz);
    Ergebnis e;
    e.gut = true;
    m_meldungen.clear();
    try {
        while (e.anzahl < m_saetze.size() && !m_abbruch.load(std::memory_order_relaxed)) {
            if (leser.zeile(m_zeile) != CsvLeser::Ergebnis::Zeile)
                break;
            if (Satzbau::leer(m_zeile))
                continue;
            if (!m_bau.bilden(*m_regeln, m_zeile, m_saetze[e.anzahl]).isEmpty()) {
                e.gut = false;
                break;
            }
            if (const std::string_view datum = m_bau.ersetztesDatum(); !datum.empty())
                m_meldungen.push_back({e.anzahl, leser.zeilennummer(), std::string(datum.substr(0, 64))});
            ++e.anzahl;
        }
    } catch (...) {
        e.gut = false;
    }
    if (m_abbruch.load(std::memory_order_relaxed))
        e.gut = false;
    e.ende = leser.position();
    e.zeilen = leser.naechsteZeilennummer() - 1;
    return e;
}
