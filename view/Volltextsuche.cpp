#include "view/Volltextsuche.h"

#include "store/Zeichensatz.h"

#include <algorithm>
#include <cstddef>

namespace {

char gross(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

struct Feld {
    std::size_t stelle;
    std::size_t kapazitaet;
};

template <typename Text>
constexpr Feld feld(std::size_t stelle)
{
    return {stelle, Text::Kapazitaet};
}

constexpr Feld Felder[] = {
    feld<decltype(TSatz::Kategorie)>(offsetof(TSatz, Kategorie)),
    feld<decltype(TSatz::ProgrammName)>(offsetof(TSatz, ProgrammName)),
    feld<decltype(TSatz::Beschreibung)>(offsetof(TSatz, Beschreibung)),
    feld<decltype(TSatz::Betriebssystem)>(offsetof(TSatz, Betriebssystem)),
    feld<decltype(TSatz::Version)>(offsetof(TSatz, Version)),
    feld<decltype(TSatz::Quelle)>(offsetof(TSatz, Quelle)),
    feld<decltype(TSatz::Preis)>(offsetof(TSatz, Preis)),
    feld<decltype(TSatz::Datum)>(offsetof(TSatz, Datum)),
};

} // namespace

Volltextsuche::Volltextsuche(const QString &suchText)
    : m_muster(Zeichensatz::kodieren(suchText)),
      m_moeglich(!suchText.isEmpty() && Zeichensatz::speicherbar(suchText))
{
    std::transform(m_muster.begin(), m_muster.end(), m_muster.begin(), gross);
}

bool Volltextsuche::trifft(const TSatz &s) const
{
    return trifft(reinterpret_cast<const char *>(&s));
}

// The whole record raised in one pass, which the compiler does many bytes at a time; then each
// field searched within its own length, so that no hit reaches across two fields.
bool Volltextsuche::trifft(const char *satz) const
{
    if (!m_moeglich)
        return false;
    char erhoben[SatzGroesse];
    std::transform(satz, satz + SatzGroesse, erhoben, gross);
    const std::string_view alles(erhoben, SatzGroesse);
    for (const Feld &f : Felder) {
        const auto laenge = std::min<std::size_t>(static_cast<unsigned char>(satz[f.stelle]), f.kapazitaet);
        if (laenge >= m_muster.size() && alles.substr(f.stelle + 1, laenge).find(m_muster) != std::string_view::npos)
            return true;
    }
    return false;
}
