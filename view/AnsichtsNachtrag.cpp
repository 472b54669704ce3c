/*
 * Carries one changed record into an open view by taking out its old entry and putting in the new
 * one. satzGeaendert() looks up the old places in list and tree before touching anything, removes
 * there, then inserts at places sought afresh. List and tree change through their models, while
 * the selector's ids are edited here and each edit is noted as a step. A record marked deleted has
 * no entry, so marking one only removes and reviving one only inserts.
 */
#include "view/AnsichtsNachtrag.h"

#include "view/KategorieBaumModell.h"
#include "view/ProgrammListeModell.h"
#include "view/Rangnachtrag.h"

#include <algorithm>

AnsichtsNachtrag::AnsichtsNachtrag(Ansicht &ansicht, ProgrammListeModell &liste, KategorieBaumModell &baum)
    : m_ansicht(ansicht), m_liste(liste), m_baum(baum)
{
}

bool AnsichtsNachtrag::satzGeaendert(std::uint32_t index, const TSatz *alt, const TSatz &neu)
{
    Fundort ort{};
    const bool entfaellt = alt && !alt->istGeloescht();
    if (entfaellt && !finden(index, *alt, ort))
        return false;
    // Removal comes first because the places in `ort` hold for the arrays as they are now; an
    // insertion ahead of them would shift them.
    if (entfaellt)
        entfernen(ort);
    if (!neu.istGeloescht())
        einfuegen(index, neu);
    return true;
}

// Where the record's entry and tree node stand: sought by the order, checked by the index.
bool AnsichtsNachtrag::finden(std::uint32_t index, const TSatz &satz, Fundort &ort) const
{
    const Ansicht &a = m_ansicht;
    const std::uint32_t name = a.namen.finden(satz.ProgrammName.bytes());
    const std::uint32_t kategorie = a.kategorien.finden(satz.Kategorie.bytes());
    if (name == Namensverzeichnis::Fehlt || kategorie == Namensverzeichnis::Fehlt)
        return false;
    ort.zeile = a.listenPlatz(name, index);
    if (ort.zeile >= a.liste.size() || a.liste[ort.zeile].index != index || a.nameVon(index) != name)
        return false;
    if (kategorie == Ansicht::AllesId)
        return true;
    ort.knoten = a.knotenZeile[kategorie];
    if (ort.knoten < 0)
        return false;
    const auto knoten = static_cast<std::size_t>(ort.knoten);
    ort.kind = a.programmPlatz(knoten, name, index);
    const GrossesFeld<Programmknoten> &programme = a.baum[knoten].programme;
    return ort.kind < programme.size() && programme[ort.kind].index == index;
}

void AnsichtsNachtrag::entfernen(const Fundort &ort)
{
    m_liste.eintragEntfernen(m_ansicht, ort.zeile);
    if (ort.knoten < 0)
        return;
    const auto knoten = static_cast<std::size_t>(ort.knoten);
    m_baum.programmEntfernen(m_ansicht, knoten, ort.kind);
    if (!m_ansicht.baum[knoten].programme.empty())
        return;
    // Its last record gone, the category leaves tree and selector.
    const std::uint32_t kategorie = m_ansicht.baum[knoten].kategorie;
    m_baum.knotenEntfernen(m_ansicht, knoten);
    std::vector<std::uint32_t> &auswahl = m_ansicht.auswahl;
    const auto zeile = static_cast<std::size_t>(std::find(auswahl.begin(), auswahl.end(), kategorie) - auswahl.begin());
    auswahl.erase(auswahl.begin() + static_cast<std::ptrdiff_t>(zeile));
    // The row counts in the selector as it stands at this step: once row 2 is gone, a new category
    // that belonged at row 5 goes in at 4, so the steps fit only when replayed in order.
    m_schritte.push_back({false, zeile, {}});
}

void AnsichtsNachtrag::einfuegen(std::uint32_t index, const TSatz &satz)
{
    Ansicht &a = m_ansicht;
    const std::uint32_t name = a.namen.aufnehmen(satz.ProgrammName.bytes());
    Rangnachtrag::nachfuehren(a);
    a.nameSetzen(index, name);
    const std::uint32_t kategorie = a.kategorien.aufnehmen(satz.Kategorie.bytes());
    // A new id can lie past the table: id 7 with 7 slots grows it to 8, and the -1 makes the
    // branch below create the node.
    if (kategorie >= a.knotenZeile.size())
        a.knotenZeile.resize(kategorie + 1, -1);
    m_liste.eintragEinfuegen(a, a.listenPlatz(name, index), {index});
    if (kategorie == Ansicht::AllesId)
        return;
    if (a.knotenZeile[kategorie] < 0) {
        m_baum.knotenEinfuegen(a, a.knotenPlatz(kategorie), kategorie);
        const std::size_t zeile = a.auswahlPlatz(kategorie);
        a.auswahl.insert(a.auswahl.begin() + static_cast<std::ptrdiff_t>(zeile), kategorie);
        m_schritte.push_back({true, zeile, a.kategorien.text(kategorie)});
    }
    // Read only now, since for a new category the slot held -1 until the node was inserted.
    const auto knoten = static_cast<std::size_t>(a.knotenZeile[kategorie]);
    m_baum.programmEinfuegen(a, knoten, a.programmPlatz(knoten, name, index), {index});
}
