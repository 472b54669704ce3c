#include "view/Volltextsuche.h"

#include "store/Zeichensatz.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace {

char gross(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

const std::array<char, 256> Erhoben = [] {
    std::array<char, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[static_cast<std::size_t>(b)] = gross(static_cast<char>(b));
    return t;
}();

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
    while (m_muster.find(m_trenner) != std::string::npos)
        ++m_trenner;
}

bool Volltextsuche::trifft(const TSatz &s) const
{
    return trifft(reinterpret_cast<const char *>(&s));
}

// The whole record raised in one pass through a table; every byte
// that is no field's text (length bytes, unused room) replaced by one the pattern does not hold,
// so that one search over the record finds no hit reaching across two fields.
bool Volltextsuche::trifft(const char *satz) const
{
    if (!m_moeglich)
        return false;
    char erhoben[SatzGroesse];
    for (std::size_t i = 0; i < SatzGroesse; ++i)
        erhoben[i] = Erhoben[static_cast<unsigned char>(satz[i])];
    for (const Feld &f : Felder) {
        const auto laenge = std::min<std::size_t>(static_cast<unsigned char>(satz[f.stelle]), f.kapazitaet);
        erhoben[f.stelle] = m_trenner;
        std::memset(erhoben + f.stelle + 1 + laenge, m_trenner, f.kapazitaet - laenge);
    }
    return std::string_view(erhoben, SatzGroesse).find(m_muster) != std::string_view::npos;
}
