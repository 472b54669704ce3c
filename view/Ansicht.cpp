/*
 * Answers lookups on a built view and keeps its side tables in step when records change in place.
 * List entries and program nodes hold a record index alone, so a name is reached through
 * `satzNamen` and then `namen`; a record needs its name set before it is shown or compared. The
 * place searches are binary and repeat the rebuild's orders, so list, tree and selector must
 * already be sorted by them. Inserting tree nodes shifts rows, which `knotenZeile` follows only
 * after a recount.
 */
#include "view/Ansicht.h"

#include "store/Zeichensatz.h"
#include "view/Kollation.h"
#include "view/Listeneintrag.h"

#include <algorithm>
#include <charconv>
#include <utility>

Ansicht::Ansicht(std::shared_ptr<Speichervorrat> speicher)
    : vorrat(std::move(speicher)), namen(vorrat.get()), liste(GrosseSeiten<Listenposten>(vorrat.get())),
      satzNamen(GrosseSeiten<std::uint32_t>(vorrat.get())), listenRang(GrosseSeiten<std::uint32_t>(vorrat.get())),
      rangVertreter(GrosseSeiten<std::uint32_t>(vorrat.get()))
{
    // The first text taken gets id 0: `AllesId`, the selector's first item and the first slot of
    // `knotenZeile` count on it.
    kategorien.aufnehmen(Zeichensatz::kodieren(Alles));
    auswahl.push_back(AllesId);
    knotenZeile.push_back(-1);
}

std::size_t Ansicht::anzahlKnoten() const
{
    std::size_t n = baum.size();
    for (const Kategorieknoten &k : baum)
        n += k.programme.size();
    return n;
}

QString Ansicht::eintrag(std::size_t zeile) const
{
    return Listeneintrag::bilden(name(zeile), liste[zeile].index);
}

QStringList Ansicht::auswahlTexte() const
{
    QStringList texte;
    texte.reserve(static_cast<qsizetype>(auswahl.size()));
    for (const std::uint32_t id : auswahl)
        texte << kategorien.text(id);
    return texte;
}

long long Ansicht::zeileVonSatz(std::uint64_t index) const
{
    // The list is sorted by name, not by index, so only a scan from the top finds a record.
    for (std::size_t z = 0; z < liste.size(); ++z)
        if (liste[z].index == index)
            return static_cast<long long>(z);
    return -1;
}

// Each digit d counts as d + 1 in base 11, shorter texts padded with 0, which sorts first.
std::uint64_t Ansicht::schluesselTextRang(std::uint32_t index)
{
    // Ten characters hold the largest index, 4294967295, and 11^10 fits into 64 bits. Index 1
    // gives the digits 2, 0, ..., index 10 gives 2, 1, 0, ..., index 2 gives 3, 0, ...: the order
    // is 1, 10, 2.
    char text[10];
    const char *ende = std::to_chars(text, text + sizeof text, index).ptr;
    std::uint64_t rang = 0;
    for (const char *z = text; z < text + sizeof text; ++z)
        rang = rang * 11 + (z < ende ? static_cast<std::uint64_t>(*z - '0' + 1) : 0);
    return rang;
}

void Ansicht::nameSetzen(std::uint32_t index, std::uint32_t name)
{
    if (index >= satzNamen.size()) {
        if (index >= satzNamen.capacity())
            satzNamen.reserve(mitVorlauf(std::size_t{index} + 1));
        // Records skipped over by the growth hold name id 0 until they are set themselves.
        satzNamen.resize(std::size_t{index} + 1, 0);
    }
    satzNamen[index] = name;
}

std::size_t Ansicht::listenPlatz(std::uint32_t name, std::uint32_t index) const
{
    const Kollation &k = Kollation::deutsch();
    const QString text = namen.text(name);
    const std::uint64_t schluessel = schluesselTextRang(index);
    const auto platz = std::partition_point(liste.begin(), liste.end(), [&](const Listenposten &p) {
        // Equal ids mean equal text, which saves decoding and collating; the key then decides.
        const std::uint32_t dort = nameVon(p.index);
        const int v = dort == name ? 0 : k.listeVergleich(namen.text(dort), text);
        return v != 0 ? v < 0 : schluesselTextRang(p.index) < schluessel;
    });
    return static_cast<std::size_t>(platz - liste.begin());
}

// Within a node equal names stand in the order of their records.
std::size_t Ansicht::programmPlatz(std::size_t knoten, std::uint32_t name, std::uint32_t index) const
{
    const Kollation &k = Kollation::deutsch();
    const QString text = namen.text(name);
    const GrossesFeld<Programmknoten> &programme = baum[knoten].programme;
    const auto platz = std::partition_point(programme.begin(), programme.end(), [&](const Programmknoten &p) {
        const std::uint32_t dort = nameVon(p.index);
        const int v = dort == name ? 0 : k.namenBaumVergleich(namen.text(dort), text);
        // By number here, not as text as in the list: record 2 stands before record 10.
        return v != 0 ? v < 0 : p.index < index;
    });
    return static_cast<std::size_t>(platz - programme.begin());
}

std::size_t Ansicht::knotenPlatz(std::uint32_t kategorie) const
{
    const Kollation &k = Kollation::deutsch();
    const QString text = kategorien.text(kategorie);
    const auto platz = std::partition_point(baum.begin(), baum.end(), [&](const Kategorieknoten &n) {
        return k.baumKleiner(kategorien.text(n.kategorie), text);
    });
    return static_cast<std::size_t>(platz - baum.begin());
}

std::size_t Ansicht::auswahlPlatz(std::uint32_t kategorie) const
{
    const Kollation &k = Kollation::deutsch();
    const QString text = kategorien.text(kategorie);
    const auto platz = std::partition_point(auswahl.begin(), auswahl.end(), [&](std::uint32_t id) {
        const QString t = kategorien.text(id);
        const int v = k.listeVergleich(t, text);
        // Different texts can compare equal in the list's order; the tree's order then separates
        // them, as in the rebuild's sort.
        return v != 0 ? v < 0 : k.baumKleiner(t, text);
    });
    return static_cast<std::size_t>(platz - auswahl.begin());
}

Kategorieknoten Ansicht::knoten(std::uint32_t kategorie) const
{
    return {kategorie, GrossesFeld<Programmknoten>(GrosseSeiten<Programmknoten>(vorrat.get()))};
}

void Ansicht::standNachtragen(const Dateistand &nachher)
{
    // Compared before `stand` is overwritten: ranks of an older stand keep that stand and are not
    // taken for current.
    if (raengeStand && *raengeStand == stand)
        raengeStand = nachher;
    stand = nachher;
}

void Ansicht::knotenZeilenZaehlen()
{
    // Categories without a node, "Alles" among them, stay at -1.
    knotenZeile.assign(kategorien.anzahl(), -1);
    for (std::size_t z = 0; z < baum.size(); ++z)
        knotenZeile[baum[z].kategorie] = static_cast<long long>(z);
}
