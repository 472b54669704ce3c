#pragma once

#include "store/TSatz.h"
#include "view/Ansicht.h"
#include "view/Ansichtsauswahl.h"
#include "view/Kollation.h"
#include "view/Teilaufbau.h"
#include "view/Volltextsuche.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Builds an Ansicht from the records of a catalogue, under a category filter or a full-text
// search. A large file is read in two halves at once, each on a thread of its own, and the
// halves' names and categories merged. Each record costs a constant number of hash look-ups;
// the sorting at the end is n log n comparisons of the distinct names and linear passes over
// the entries. When reading fails, what precedes the failing block stays available, the tree
// unsorted.
class AnsichtsAufbau {
public:
    // The large arrays, the view's and those used on the way, come from `vorrat`: the memory of
    // the rebuilds before, when a window gives its own (see Speichervorrat); else a new one.
    AnsichtsAufbau(const QString &auswahl, bool suche, std::shared_ptr<Speichervorrat> vorrat = {});

    // Reads the whole catalogue at `pfad`, a trailing fragment kept in the view as its bytes;
    // throws DateiFehler and keeps the partial view.
    // `geoeffnet` learns the file's size in bytes as soon as it is open, before it is read.
    void ausDatei(const QString &pfad, const std::function<void(std::uint64_t)> &geoeffnet = {});

    // Records one by one, with increasing indexes, instead of a file; then ordnen() once.
    void satzAufnehmen(const TSatz &satz, std::uint32_t index);
    // Puts list and selector into their order; with `mitBaum` the tree as well.
    void ordnen(bool mitBaum);

    std::shared_ptr<Ansicht> ergebnis() const { return m_ansicht; }

    // From this many records on, a file is read in two halves at once; from as many distinct
    // names on, they are ranked on two threads.
    void teilenAb(std::uint64_t saetze) { m_teilenAb = saetze; }
    // The list is counted out in buckets of 2^bits list ranks each (bits at most 16).
    void eimerBits(unsigned bits) { m_eimerBits = bits; }

private:
    void lesen(KatalogDatei &datei, std::optional<KatalogDatei> &zweite);
    template <typename Tun>
    void fuerJedenSatz(Tun &&tun) const;
    bool trittEin(std::uint32_t kategorie) const;
    void zusammenfuehren();
    void satzNamenSammeln(const GrossesFeld<std::uint32_t> &namenZweiter);
    void listeOrdnen(const Kollation::Raenge &rang);
    static void gleicheOrdnen(Listenposten *anfang, Listenposten *ende,
                              std::vector<std::pair<std::uint64_t, Listenposten>> &gleiche);
    void auswahlOrdnen();
    std::size_t knotenAnlegen();
    void baumFuellen(const Kollation::Raenge *rang, Programmknoten *puffer, std::uint32_t *schluessel);
    void knotenOrdnen();

    std::shared_ptr<Speichervorrat> m_vorrat; // first: it outlives every array below
    std::shared_ptr<Ansicht> m_ansicht;
    Ansichtsauswahl m_auswahl;
    std::uint32_t m_filter = Namensverzeichnis::Fehlt; // the filter's category id, once merged
    std::uint64_t m_teilenAb = Kollation::ZweiFaedenAb;
    unsigned m_eimerBits = 12;                      // a bucket's counts fit the first-level cache
    bool m_ganzGelesen = false;                     // ausDatei() read every record of the file
    std::vector<Teilaufbau> m_teile;                // the first, and the second half if the file was split
    std::vector<std::uint32_t> m_kategorienZweiter; // the second half's category ids, merged
};
