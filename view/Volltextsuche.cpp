/*
 * Searches a record's fields byte by byte in the file's own encoding. The constructor turns the
 * text into two strings of equal length, a mask and the bytes to compare with. trifft() then walks
 * the fields, each a length byte followed by its text, and hands them to imFeld(), which picks out
 * possible starts and leaves the full comparison to gleichAb().
 */
#include "view/Volltextsuche.h"

#include "store/Zeichensatz.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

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
    : m_moeglich(!suchText.isEmpty() && Zeichensatz::speicherbar(suchText))
{
    const std::string muster = Zeichensatz::kodieren(suchText);
    for (const char c : muster) {
        // Only letters get the mask: 'K' (0x4B) becomes 'k' (0x6B), but applied to '[' it would
        // also match '{'.
        const bool buchstabe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        m_oder.push_back(buchstabe ? '\x20' : '\0');
        m_gleich.push_back(buchstabe ? static_cast<char>(c | 0x20) : c);
    }
}

bool Volltextsuche::trifft(const TSatz &s) const
{
    return trifft(reinterpret_cast<const char *>(&s));
}

// Each field within its length: no hit reaches across two fields or into unused room.
bool Volltextsuche::trifft(const char *satz) const
{
    // Also keeps an empty pattern away from imFeld(), which needs a first and a last byte.
    if (!m_moeglich)
        return false;
    for (const Feld &f : Felder) {
        const auto laenge = std::min<std::size_t>(static_cast<unsigned char>(satz[f.stelle]), f.kapazitaet);
        // The last argument reaches to the record's end, so wide loads may run past the field but
        // not past the record.
        if (imFeld(satz + f.stelle + 1, laenge, SatzGroesse - f.stelle - 1))
            return true;
    }
    return false;
}

bool Volltextsuche::gleichAb(const char *text) const
{
    for (std::size_t i = 0; i < m_gleich.size(); ++i)
        if (static_cast<char>(text[i] | m_oder[i]) != m_gleich[i])
            return false;
    return true;
}

// Sixteen starts at a time: only where the pattern's first and last bytes both match is the
// whole pattern compared.
bool Volltextsuche::imFeld(const char *text, std::size_t laenge, std::size_t lesbar) const
{
    const std::size_t m = m_gleich.size();
    if (laenge < m)
        return false;
    // A length of 10 and a pattern of 3 give 7, so starts 0 to 7 are tried.
    const std::size_t letzte = laenge - m; // the last start
    std::size_t p = 0;
#if defined(__SSE2__)
    const __m128i oderA = _mm_set1_epi8(m_oder.front());
    const __m128i gleichA = _mm_set1_epi8(m_gleich.front());
    const __m128i oderE = _mm_set1_epi8(m_oder.back());
    const __m128i gleichE = _mm_set1_epi8(m_gleich.back());
    // The load at the pattern's last byte reaches furthest, so it alone decides whether both fit.
    for (; p <= letzte && p + m - 1 + 16 <= lesbar; p += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + p));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + p + m - 1));
        auto maske = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
            _mm_cmpeq_epi8(_mm_or_si128(a, oderA), gleichA), _mm_cmpeq_epi8(_mm_or_si128(e, oderE), gleichE))));
        // Drops starts after the last one: with 7 left, (2 << 7) - 1 keeps bits 0 to 7. From 15 on
        // all sixteen are valid, and a large distance would overflow the shift.
        if (letzte - p < 15)
            maske &= (2u << (letzte - p)) - 1;
        // Goes from the lowest set bit up, clearing one each round.
        for (; maske != 0; maske &= maske - 1)
            if (gleichAb(text + p + static_cast<std::size_t>(__builtin_ctz(maske))))
                return true;
    }
#else
    (void)lesbar;
#endif
    // Takes the starts too near the record's end for a full load, or all of them without SSE2.
    for (; p <= letzte; ++p)
        if (gleichAb(text + p))
            return true;
    return false;
}
