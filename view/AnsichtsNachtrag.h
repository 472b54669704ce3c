#pragma once

#include "store/TSatz.h"
#include "view/Ansicht.h"

#include <QString>

#include <cstdint>
#include <vector>

class KategorieBaumModell;
class ProgrammListeModell;

// Takes the change of one record into a view that shows the whole file ("Alles", read to its
// end), entry by entry through the models, so that list, tree and selector end exactly where a
// rebuild from the file would put them. Finding a place costs a binary search of collator
// comparisons; moving the entries behind it, one memory move.
class AnsichtsNachtrag {
public:
    // A step of the selector, in the order it happened: an item put in at `zeile` with `text`,
    // or the item at `zeile` taken out.
    struct Auswahlschritt {
        bool einfuegen;
        std::size_t zeile;
        QString text;
    };

    AnsichtsNachtrag(Ansicht &ansicht, ProgrammListeModell &liste, KategorieBaumModell &baum);

    // The view can take a change only when it shows every live record of the whole file.
    static bool moeglich(const Ansicht &ansicht) { return ansicht.alles && ansicht.baumSortiert; }

    // Record `index` held `alt` (nullptr: it was appended) and holds `neu` now. False, with
    // nothing changed, when the view does not hold `alt` where it must: then it is rebuilt.
    bool satzGeaendert(std::uint32_t index, const TSatz *alt, const TSatz &neu);

    const std::vector<Auswahlschritt> &auswahlSchritte() const { return m_schritte; }

private:
    struct Fundort {
        std::size_t zeile;
        long long knoten = -1; // -1: the record has no tree node ("Alles" as its category)
        std::size_t kind = 0;
    };
    bool finden(std::uint32_t index, const TSatz &satz, Fundort &ort) const;
    void entfernen(const Fundort &ort);
    void einfuegen(std::uint32_t index, const TSatz &satz);

    Ansicht &m_ansicht;
    ProgrammListeModell &m_liste;
    KategorieBaumModell &m_baum;
    std::vector<Auswahlschritt> m_schritte;
};
