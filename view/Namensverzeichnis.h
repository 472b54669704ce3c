#pragma once

#include "view/GrosseSeiten.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Each distinct text once, as its file bytes, under a small number. A catalogue repeats its
// program names and categories many times; the view refers to them by number. The texts lie
// back to back in one buffer and are found through an open-addressed table, so that a
// catalogue of a million names costs a few large blocks rather than millions of small ones.
class Namensverzeichnis {
public:
    static constexpr std::uint32_t Fehlt = UINT32_MAX;

    // With `vorrat`, the large blocks come from it (see Speichervorrat).
    explicit Namensverzeichnis(Speichervorrat *vorrat = nullptr);

    std::uint32_t aufnehmen(std::string_view roh) { return aufnehmen(roh, streuwert(roh)); }
    std::uint32_t aufnehmen(std::string_view roh, std::uint32_t streuwert);
    // For many texts in a row: the text's hash, and its slot asked for from memory already.
    std::uint32_t vormerken(std::string_view roh) const;
    static std::uint32_t streuwert(std::string_view roh);
    std::uint32_t finden(std::string_view roh) const;
    std::string_view bytes(std::uint32_t id) const
    {
        return std::string_view(m_zeichen).substr(m_anfang[id], m_anfang[id + 1] - m_anfang[id]);
    }
    QString text(std::uint32_t id) const;
    std::size_t anzahl() const { return m_anfang.size() - 1; }

    // Every text decoded into `puffer`, one view per id into it, without an allocation per text.
    std::vector<QStringView> alleTexte(QString &puffer) const;

    // Makes room for `anzahl` texts in all, so that taking them up never has to rebuild the table;
    // and for `zeichen` bytes of text, which costs memory only as far as it is used.
    void reservieren(std::size_t anzahl, std::size_t zeichen = 0);

private:
    // A free slot: all ones, which no taken slot holds, its id part never being all ones (see
    // m_plaetze); so that telling a free slot is one comparison whatever the table's size, and
    // clearing the table a fill of bytes.
    static constexpr std::uint32_t Frei = UINT32_MAX;
    // The low bits of a slot that hold its id: as many as choose a slot.
    std::uint32_t idMaske() const { return static_cast<std::uint32_t>(m_plaetze.size() - 1); }
    std::size_t platzVon(std::string_view roh, std::uint32_t streuwert) const;
    void umbauen(std::size_t plaetze);

    std::basic_string<char, std::char_traits<char>, GrosseSeiten<char>> m_zeichen;
    GrossesFeld<std::uint32_t> m_anfang; // id -> start in m_zeichen; one more for the end
    // 2^s slots, at most three quarters full, each 4 bytes: a text's id in the low s bits (ids
    // stay below 3/4 * 2^s, so all ones never occurs there), and in the high 32 - s bits the
    // same bits of its hash, whose low s bits chose the slot. A probe compares those first and
    // looks at the text's bytes only where they agree. Frei: a free slot.
    GrossesFeld<std::uint32_t> m_plaetze;
};
