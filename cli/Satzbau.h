#pragma once

#include "cli/Satzfelder.h"
#include "store/TSatz.h"

#include <QString>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How an import turns a CSV row into a record: the rules its header and encoding set, and the
// conversion of one row with the buffers it reuses (a million rows allocate nothing). One
// object serves one thread; the rules may be shared by several while none changes them.
class Satzbau {
public:
    enum class Kodierung { Utf8, Windows1252 };
    using Spalten = std::array<int, Satzfelder::Anzahl>; // field -> column, -1 when missing

    struct Regeln {
        Spalten spalten{};
        std::size_t breite = 0; // columns of the header
        Kodierung kodierung = Kodierung::Utf8;
        bool bom = false;
        std::string heute; // the import's date as a record holds it
    };

    struct KeinUtf8 {}; // the text turned out not to be UTF-8: read it as Windows-1252

    // Whether the row holds no text at all: it is skipped.
    static bool leer(const std::vector<std::string_view> &zeile);

    // The record of `zeile` in `satz`, or the reason it cannot be stored. Throws KeinUtf8 for
    // a field that is not UTF-8 in a text read as UTF-8 without byte order mark.
    QString bilden(const Regeln &regeln, const std::vector<std::string_view> &zeile, TSatz &satz);
    // After a record was built: the Datum (Windows-1252 bytes) it replaced with the day of the
    // import, valid until the next row; empty when the Datum was kept or given empty.
    std::string_view ersetztesDatum() const { return m_ersetztesDatum; }

private:
    // The field's bytes in m_felder, or the reason it cannot be stored.
    QString feldUmsetzen(const Regeln &regeln, std::string_view feld, std::size_t nummer);
    QString satzBilden(const Regeln &regeln, const std::vector<std::string_view> &zeile, TSatz &satz);

    // Each field's Windows-1252 bytes: in the text, or converted into its buffer.
    std::array<std::string_view, Satzfelder::Anzahl> m_felder;
    std::array<std::string, Satzfelder::Anzahl> m_puffer;
    std::string m_umbrochen;
    std::string_view m_ersetztesDatum;
    QString m_kategorie;
    QString m_name;
};
