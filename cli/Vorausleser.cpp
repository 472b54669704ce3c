/*
 * Reads rows into a preallocated stock on a worker thread. starten() sets the inputs and wakes the
 * thread, teilLesen() leaves its result in m_ergebnis, and abwarten() must return before the
 * result, the stock or a new start is touched.
 */
#include "cli/Vorausleser.h"

#include "cli/CsvLeser.h"

Vorausleser::Vorausleser() : m_saetze(Vorrat), m_faden([this] { teilLesen(); }) {}

Vorausleser::~Vorausleser()
{
    // The thread must be idle before the members it uses go away.
    abbrechen();
}

void Vorausleser::starten(const Satzbau::Regeln &regeln, std::string_view daten, char trenner, bool ganz)
{
    m_regeln = &regeln;
    m_daten = daten;
    m_trenner = trenner;
    m_ganz = ganz;
    m_abbruch.store(false, std::memory_order_relaxed);
    m_faden.anstossen();
}

Vorausleser::Ergebnis Vorausleser::abwarten()
{
    m_faden.abwarten();
    return m_ergebnis;
}

void Vorausleser::abbrechen()
{
    m_abbruch.store(true, std::memory_order_relaxed);
    abwarten();
}

void Vorausleser::teilLesen()
{
    m_ergebnis = lesen();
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
        // A full stock is no failure: `gut` stays true and `ende` tells where to go on.
        while (e.anzahl < m_saetze.size() && !m_abbruch.load(std::memory_order_relaxed)) {
            if (leser.zeile(m_zeile) != CsvLeser::Ergebnis::Zeile)
                break;
            if (Satzbau::leer(m_zeile))
                continue;
            // Built in the next free place; a failed row is not counted, so its place lies beyond
            // `anzahl`.
            if (!m_bau.bilden(*m_regeln, m_zeile, m_saetze[e.anzahl]).isEmpty()) {
                e.gut = false;
                break;
            }
            if (const std::string_view datum = m_bau.ersetztesDatum(); !datum.empty())
                m_meldungen.push_back({e.anzahl, leser.zeilennummer(), std::string(datum.substr(0, 64))});
            ++e.anzahl;
        }
    } catch (...) {
        // No exception may leave the thread; it becomes a failed part.
        e.gut = false;
    }
    // Covers a stop that came after the last row too.
    if (m_abbruch.load(std::memory_order_relaxed))
        e.gut = false;
    e.ende = leser.position();
    e.zeilen = leser.naechsteZeilennummer() - 1;
    return e;
}
