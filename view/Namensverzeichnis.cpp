#include "view/Namensverzeichnis.h"

#include "store/Zeichensatz.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t AnfangsPlaetze = 64;

} // namespace

Namensverzeichnis::Namensverzeichnis(Speichervorrat *vorrat)
    : m_zeichen(GrosseSeiten<char>(vorrat)), m_anfang(1, 0, GrosseSeiten<std::uint32_t>(vorrat)),
      m_plaetze(GrosseSeiten<Platz>(vorrat))
{
}

// Eight bytes at a time, mixed by multiplication: names are short, and this runs once per
// record.
std::uint32_t Namensverzeichnis::streuwert(std::string_view roh)
{
    constexpr std::uint64_t Faktor = 0x9e3779b97f4a7c15ull;
    std::uint64_t h = roh.size() * Faktor;
    for (std::size_t i = 0; i < roh.size(); i += 8) {
        std::uint64_t stueck = 0;
        std::memcpy(&stueck, roh.data() + i, std::min<std::size_t>(8, roh.size() - i));
        h = (h ^ stueck) * Faktor;
        h ^= h >> 32;
    }
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

std::size_t Namensverzeichnis::platzVon(std::string_view roh, std::uint32_t wert) const
{
    const std::size_t maske = m_plaetze.size() - 1;
    for (std::size_t p = wert & maske;; p = (p + 1) & maske) {
        const Platz &platz = m_plaetze[p];
        if (platz.id == Fehlt || (platz.streuwert == wert && bytes(platz.id) == roh))
            return p;
    }
}

void Namensverzeichnis::umbauen(std::size_t plaetze)
{
    GrossesFeld<Platz> alt = std::move(m_plaetze);
    m_plaetze = GrossesFeld<Platz>(plaetze, Platz{0, Fehlt}, alt.get_allocator());
    const std::size_t maske = m_plaetze.size() - 1;
    for (const Platz &platz : alt) {
        if (platz.id == Fehlt)
            continue;
        std::size_t p = platz.streuwert & maske;
        while (m_plaetze[p].id != Fehlt)
            p = (p + 1) & maske;
        m_plaetze[p] = platz;
    }
}

std::uint32_t Namensverzeichnis::vormerken(std::string_view roh) const
{
    const std::uint32_t wert = streuwert(roh);
    if (!m_plaetze.empty())
        __builtin_prefetch(&m_plaetze[wert & (m_plaetze.size() - 1)]);
    return wert;
}

std::uint32_t Namensverzeichnis::aufnehmen(std::string_view roh, std::uint32_t wert)
{
    if (4 * (anzahl() + 1) > 3 * m_plaetze.size())
        umbauen(m_plaetze.empty() ? AnfangsPlaetze : 2 * m_plaetze.size());
    Platz &platz = m_plaetze[platzVon(roh, wert)];
    if (platz.id != Fehlt)
        return platz.id;
    const auto id = static_cast<std::uint32_t>(anzahl());
    m_zeichen.append(roh);
    m_anfang.push_back(static_cast<std::uint32_t>(m_zeichen.size()));
    platz = {wert, id};
    return id;
}

void Namensverzeichnis::reservieren(std::size_t anzahl, std::size_t zeichen)
{
    m_zeichen.reserve(zeichen);
    std::size_t plaetze = AnfangsPlaetze;
    while (3 * plaetze < 4 * anzahl)
        plaetze *= 2;
    if (plaetze > m_plaetze.size())
        umbauen(plaetze);
    m_anfang.reserve(anzahl + 1);
}

std::uint32_t Namensverzeichnis::finden(std::string_view roh) const
{
    if (m_plaetze.empty())
        return Fehlt;
    return m_plaetze[platzVon(roh, streuwert(roh))].id;
}

QString Namensverzeichnis::text(std::uint32_t id) const
{
    return Zeichensatz::dekodieren(bytes(id));
}

std::vector<QStringView> Namensverzeichnis::alleTexte(QString &puffer) const
{
    puffer = Zeichensatz::dekodieren(m_zeichen);
    std::vector<QStringView> texte;
    texte.reserve(anzahl());
    const QStringView alle(puffer);
    for (std::size_t id = 0; id < anzahl(); ++id)
        texte.push_back(alle.mid(m_anfang[id], m_anfang[id + 1] - m_anfang[id]));
    return texte;
}
