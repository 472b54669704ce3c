#pragma once

#include "cli/Satzbau.h"
#include "store/Arbeitsfaden.h"
#include "store/TSatz.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Reads the back part of an import's window on a thread of its own while the import reads the
// front part: its rows become records in a stock of its own. The import takes the stock over
// only when its own rows end exactly where the back part begins (so the line break before it
// stood outside quotes) and no row of the back part failed; otherwise it reads the back part
// itself. Either way it gets exactly the records, failures and line numbers of reading alone.
class Vorausleser {
public:
    // At most this many records in one part: rows of a few bytes cost no more memory than long ones.
    static constexpr std::size_t Vorrat = 8192;

    struct Ergebnis {
        bool gut = false;       // every row read was taken; false after a row that failed
        std::size_t ende = 0;   // where reading stopped in the part: at a row, or at its end
        std::size_t zeilen = 0; // the lines up to there
        std::size_t anzahl = 0; // the records in the stock
    };

    // A record of the stock whose Datum was replaced: its place in the stock, its line within
    // the part (from 1), the start of the Datum it had.
    struct Datumsmeldung {
        std::size_t satz = 0;
        std::size_t zeile = 0;
        std::string datum;
    };

    Vorausleser();
    // Stops the part in hand, then ends the thread.
    ~Vorausleser();
    Vorausleser(const Vorausleser &) = delete;
    Vorausleser &operator=(const Vorausleser &) = delete;

    // Starts reading `daten`, which begin at a row; they and `regeln` stay untouched until
    // abwarten() or abbrechen() has returned.
    void starten(const Satzbau::Regeln &regeln, std::string_view daten, char trenner, bool ganz);
    // Waits until the part is read.
    Ergebnis abwarten();
    // Stops reading at the next row and waits; the part counts for nothing.
    void abbrechen();
    // The stock of the part read last.
    const TSatz *saetze() const { return m_saetze.data(); }
    // Its replaced dates, in the stock's order.
    const std::vector<Datumsmeldung> &datumsmeldungen() const { return m_meldungen; }

private:
    void teilLesen();
    Ergebnis lesen();

    // Set out by starten() before the thread reads them; the result read after abwarten().
    const Satzbau::Regeln *m_regeln = nullptr;
    std::string_view m_daten;
    char m_trenner = ';';
    bool m_ganz = false;
    Ergebnis m_ergebnis;
    std::atomic<bool> m_abbruch{false};

    // The thread's own: used only while a part is read.
    Satzbau m_bau;
    std::vector<std::string_view> m_zeile;
    std::vector<TSatz> m_saetze;
    std::vector<Datumsmeldung> m_meldungen;

    Arbeitsfaden m_faden; // last: ended before the rest
};
