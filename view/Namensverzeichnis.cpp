/*
 * Stores distinct byte strings back to back and numbers them in order of arrival. A text's hash
 * picks a slot, and probing walks on from there until it meets the text or a free slot; taking up
 * and finding share this walk. The slots hold only ids and hash bits, so the table can be rebuilt
 * from the stored bytes at any time, while ids stay as they were.
 */
#include "view/Namensverzeichnis.h"

#include "store/Zeichensatz.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t AnfangsPlaetze = 64;

} // namespace

Namensverzeichnis::Namensverzeichnis(Speichervorrat *vorrat)
    : m_zeichen(GrosseSeiten<char>(vorrat)), m_anfang(1, 0, GrosseSeiten<std::uint32_t>(vorrat)),
      m_plaetze(GrosseSeiten<std::uint32_t>(vorrat))
{
}

// Eight bytes at a time, mixed by multiplication: names are short, and this runs once per
// record.
std::uint32_t Namensverzeichnis::streuwert(std::string_view roh)
{
    constexpr std::uint64_t Faktor = 0x9e3779b97f4a7c15ull;
    // The length goes into the start value because the last piece is padded with zeros: "a" and
    // "a" followed by a zero byte would otherwise hash alike.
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
    const std::uint32_t maske = idMaske();
    const std::uint32_t marke = wert & ~maske;
    // Ends because the table is never full: a free slot stops the walk for an absent text. The
    // table must not be empty here, so callers check or build it first.
    for (std::size_t p = wert & maske;; p = (p + 1) & maske) {
        const std::uint32_t platz = m_plaetze[p];
        if (platz == Frei || ((platz & ~maske) == marke && bytes(platz & maske) == roh))
            return p;
    }
}

// The slots do not keep the whole hash, so every text's is computed again from its bytes; this
// happens only when the table doubles, once per text on the way to its size. The old slots go
// before the new ones are taken, so that growing never holds both.
void Namensverzeichnis::umbauen(std::size_t plaetze)
{
    const auto zuteiler = m_plaetze.get_allocator();
    m_plaetze = GrossesFeld<std::uint32_t>(zuteiler);
    m_plaetze.assign(plaetze, Frei);
    const std::uint32_t maske = idMaske();
    const auto texte = static_cast<std::uint32_t>(anzahl());
    for (std::uint32_t id = 0; id < texte; ++id) {
        const std::uint32_t wert = streuwert(bytes(id));
        std::size_t p = wert & maske;
        // No texts are compared, as the stored ones are already distinct; the first free slot will
        // do.
        while (m_plaetze[p] != Frei)
            p = (p + 1) & maske;
        m_plaetze[p] = (wert & ~maske) | id;
    }
}

std::uint32_t Namensverzeichnis::vormerken(std::string_view roh) const
{
    const std::uint32_t wert = streuwert(roh);
    if (!m_plaetze.empty())
        __builtin_prefetch(&m_plaetze[wert & (m_plaetze.size() - 1)]);
    // The hash does not depend on the table's size, so it stays valid for aufnehmen() even if the
    // table grows in between.
    return wert;
}

std::uint32_t Namensverzeichnis::aufnehmen(std::string_view roh, std::uint32_t wert)
{
    // With 64 slots the 48th text still fits (192 > 192 is false), and the 49th doubles the table.
    // This comes before the slot is looked up, since a rebuild would leave the reference below
    // dangling.
    if (4 * (anzahl() + 1) > 3 * m_plaetze.size())
        umbauen(m_plaetze.empty() ? AnfangsPlaetze : 2 * m_plaetze.size());
    const std::uint32_t maske = idMaske();
    std::uint32_t &platz = m_plaetze[platzVon(roh, wert)];
    if (platz != Frei)
        return platz & maske;
    const auto id = static_cast<std::uint32_t>(anzahl());
    m_zeichen.append(roh);
    m_anfang.push_back(static_cast<std::uint32_t>(m_zeichen.size()));
    platz = (wert & ~maske) | id;
    return id;
}

void Namensverzeichnis::reservieren(std::size_t anzahl, std::size_t zeichen)
{
    m_zeichen.reserve(zeichen);
    std::size_t plaetze = AnfangsPlaetze;
    // For 100 texts, 64 and 128 slots are too few (384 < 400), so 256 are taken. A table that is
    // already larger is kept.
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
    const std::uint32_t platz = m_plaetze[platzVon(roh, streuwert(roh))];
    return platz == Frei ? Fehlt : platz & idMaske();
}

QString Namensverzeichnis::text(std::uint32_t id) const
{
    return Zeichensatz::dekodieren(bytes(id));
}

std::vector<QStringView> Namensverzeichnis::alleTexte(QString &puffer) const
{
    // Decoded in one go, then cut at the byte offsets, which works because each byte becomes
    // exactly one UTF-16 unit. The views point into `puffer`, which must outlive them unchanged.
    puffer = Zeichensatz::dekodieren(m_zeichen);
    std::vector<QStringView> texte;
    texte.reserve(anzahl());
    const QStringView alle(puffer);
    for (std::size_t id = 0; id < anzahl(); ++id)
        texte.push_back(alle.mid(m_anfang[id], m_anfang[id + 1] - m_anfang[id]));
    return texte;
}
