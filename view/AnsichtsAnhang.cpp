#include "view/AnsichtsAnhang.h"

#include "store/KatalogDatei.h"
#include "view/Kollation.h"
#include "view/Rangnachtrag.h"
#include "view/Teilaufbau.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// Puts `neu` (in its order) among `alt`: `platz(x)` is the first old element that does not
// come before x, non-decreasing along `neu`. One pass from the back, in the room ahead that a
// rebuild leaves: no second array beside one of millions of entries. Only when that room is
// used up does `alt` move into a larger one, with room ahead again.
template <typename Alt, typename Neu, typename Platz>
void einreihen(Alt &alt, Neu &neu, Platz &&platz)
{
    if (neu.empty())
        return;
    std::vector<std::size_t> plaetze(neu.size());
    for (std::size_t i = 0; i < neu.size(); ++i)
        plaetze[i] = platz(neu[i]);
    const std::size_t bisher = alt.size();
    if (alt.capacity() < bisher + neu.size())
        alt.reserve(Ansicht::mitVorlauf(bisher + neu.size()));
    alt.resize(bisher + neu.size());
    // Old elements [0, bis) are still in place; the result is complete from `ende` on.
    auto bis = alt.begin() + static_cast<std::ptrdiff_t>(bisher);
    auto ende = alt.end();
    for (std::size_t i = neu.size(); i-- > 0;) {
        const auto dort = alt.begin() + static_cast<std::ptrdiff_t>(plaetze[i]);
        ende = std::move_backward(dort, bis, ende);
        *--ende = std::move(neu[i]);
        bis = dort;
    }
}

// The records of a run that the view takes, their ids already the view's.
struct Neuzugang {
    std::vector<Listenposten> liste;                                 // the entries the list shows
    std::vector<std::pair<std::uint32_t, Programmknoten>> programme; // category id, tree node
};

// Reads the records from the run's first to the end of the file into `teil`; throws what
// reading failed with, before the view is touched.
void restLesen(Teilaufbau &teil, KatalogDatei &datei)
{
    datei.positionieren(teil.erster());
    std::mutex dateisystem;
    teil.lesen(datei, UINT64_MAX, dateisystem);
    if (teil.fehler)
        std::rethrow_exception(teil.fehler);
}

// Per id of `teil`, the id of the same text in `ziel`, taken into it if it is new there.
std::vector<std::uint32_t> idsUebernehmen(Namensverzeichnis &ziel, const Namensverzeichnis &teil)
{
    std::vector<std::uint32_t> ids(teil.anzahl());
    for (std::uint32_t id = 0; id < ids.size(); ++id)
        ids[id] = ziel.aufnehmen(teil.bytes(id));
    return ids;
}

// The one category the list shows, or Fehlt when it shows a search's hits or everything.
std::uint32_t gezeigteKategorie(const Ansicht &a, const Ansichtsauswahl &auswahl)
{
    return !auswahl.suche && !auswahl.alles && auswahl.kategorieMoeglich ? a.kategorien.finden(auswahl.kategorie)
                                                                         : Namensverzeichnis::Fehlt;
}

// The names of the run's unmarked records, as the view's ids (`namen` maps the run's to them).
void namenEintragen(Ansicht &a, const Teilaufbau &teil, const std::vector<std::uint32_t> &namen)
{
    for (std::size_t i = 0; i < teil.anzahl(); ++i)
        if (teil.kategorie[i] != Teilaufbau::Geloescht)
            a.nameSetzen(static_cast<std::uint32_t>(teil.erster() + i), namen[teil.name[i]]);
}

// The run's unmarked records as list entries (those `auswahl` shows) and tree nodes, in the
// order of their records; `kategorien` maps the run's ids to the view's.
Neuzugang neuzugangSammeln(const Teilaufbau &teil, const Ansichtsauswahl &auswahl,
                           const std::vector<std::uint32_t> &kategorien, std::uint32_t gezeigt)
{
    Neuzugang neu;
    for (std::size_t i = 0; i < teil.anzahl(); ++i) {
        const std::uint32_t roh = teil.kategorie[i];
        if (roh == Teilaufbau::Geloescht)
            continue;
        const std::uint32_t kategorie = kategorien[roh & ~Teilaufbau::Treffer];
        const auto index = static_cast<std::uint32_t>(teil.erster() + i);
        const bool gezeigtIn = auswahl.suche ? (roh & Teilaufbau::Treffer) != 0 : auswahl.alles || kategorie == gezeigt;
        if (gezeigtIn)
            neu.liste.push_back({index});
        if (kategorie != Ansicht::AllesId)
            neu.programme.push_back({kategorie, {index}});
    }
    return neu;
}

// Names of the view compared as the rebuild's ranks decide them, each name decoded at most once.
class Namensordnung {
public:
    explicit Namensordnung(const Namensverzeichnis &namen) : m_namen(namen), m_k(Kollation::deutsch()) {}

    // The list's order, on the file bytes (no text decoded).
    int liste(std::uint32_t x, std::uint32_t y) const
    {
        return x == y ? 0 : m_k.listeVergleichRoh(m_namen.bytes(x), m_namen.bytes(y));
    }
    // The tree's order: case decides between names the list holds equal.
    int baum(std::uint32_t x, std::uint32_t y)
    {
        const int v = liste(x, y);
        return v != 0 || x == y ? v : m_k.namenBaumVergleich(text(x), text(y));
    }

private:
    const QString &text(std::uint32_t name)
    {
        auto [ort, neu] = m_texte.try_emplace(name);
        if (neu)
            ort->second = m_namen.text(name);
        return ort->second;
    }

    const Namensverzeichnis &m_namen;
    const Kollation &m_k;
    std::unordered_map<std::uint32_t, QString> m_texte;
};

// The list: as the rebuild orders it, by name, equal names by their keys as text.
void listeEinreihen(Ansicht &a, std::vector<Listenposten> &neu, const Namensordnung &ordnung)
{
    const auto vor = [&](const Listenposten &x, const Listenposten &y) {
        const int v = ordnung.liste(a.nameVon(x.index), a.nameVon(y.index));
        return v != 0 ? v < 0 : Ansicht::schluesselTextRang(x.index) < Ansicht::schluesselTextRang(y.index);
    };
    std::sort(neu.begin(), neu.end(), vor);
    einreihen(a.liste, neu, [&](const Listenposten &p) {
        return static_cast<std::size_t>(
            std::partition_point(a.liste.begin(), a.liste.end(), [&](const Listenposten &q) { return vor(q, p); })
            - a.liste.begin());
    });
}

// The categories of `programme` that have no tree node yet, each once, in the order they come.
std::vector<std::uint32_t> kategorienOhneKnoten(const Ansicht &a,
                                                const std::vector<std::pair<std::uint32_t, Programmknoten>> &programme)
{
    std::vector<std::uint32_t> ohne;
    std::vector<bool> schonGesehen(a.kategorien.anzahl(), false);
    for (const auto &[kategorie, knoten] : programme) {
        if (a.knotenZeile[kategorie] < 0 && !schonGesehen[kategorie])
            ohne.push_back(kategorie);
        schonGesehen[kategorie] = true;
    }
    return ohne;
}

// Categories new to the tree become nodes in its order, and items of the selector in its own.
void kategorienEinreihen(Ansicht &a, std::vector<std::uint32_t> &neueKategorien)
{
    if (neueKategorien.empty())
        return;
    const Kollation &k = Kollation::deutsch();
    std::vector<Kategorieknoten> knoten;
    knoten.reserve(neueKategorien.size());
    for (const std::uint32_t kategorie : neueKategorien)
        knoten.push_back(a.knoten(kategorie));
    const auto baumText = [&](std::uint32_t id) { return a.kategorien.text(id); };
    std::sort(knoten.begin(), knoten.end(), [&](const Kategorieknoten &x, const Kategorieknoten &y) {
        return k.baumKleiner(baumText(x.kategorie), baumText(y.kategorie));
    });
    einreihen(a.baum, knoten, [&](const Kategorieknoten &n) { return a.knotenPlatz(n.kategorie); });
    a.knotenZeilenZaehlen();
    std::sort(neueKategorien.begin(), neueKategorien.end(), [&](std::uint32_t x, std::uint32_t y) {
        const QString tx = baumText(x), ty = baumText(y);
        const int v = k.listeVergleich(tx, ty);
        return v != 0 ? v < 0 : k.baumKleiner(tx, ty);
    });
    einreihen(a.auswahl, neueKategorien, [&](std::uint32_t id) { return a.auswahlPlatz(id); });
}

// The program nodes into their category's node (which must exist): within a node by name in
// the tree's order, equal names in the order of their records.
void programmeEinreihen(Ansicht &a, std::vector<std::pair<std::uint32_t, Programmknoten>> &programme,
                        Namensordnung &ordnung)
{
    std::stable_sort(programme.begin(), programme.end(), [&](const auto &x, const auto &y) {
        const long long kx = a.knotenZeile[x.first], ky = a.knotenZeile[y.first];
        if (kx != ky)
            return kx < ky;
        const int v = ordnung.baum(a.nameVon(x.second.index), a.nameVon(y.second.index));
        return v != 0 ? v < 0 : x.second.index < y.second.index;
    });
    const auto vor = [&](const Programmknoten &q, const Programmknoten &p) {
        const int v = ordnung.baum(a.nameVon(q.index), a.nameVon(p.index));
        return v != 0 ? v < 0 : q.index < p.index;
    };
    for (std::size_t anfang = 0; anfang < programme.size();) {
        const std::uint32_t kategorie = programme[anfang].first;
        std::size_t ende = anfang;
        std::vector<Programmknoten> neu;
        while (ende < programme.size() && programme[ende].first == kategorie)
            neu.push_back(programme[ende++].second);
        const auto zeile = static_cast<std::size_t>(a.knotenZeile[kategorie]);
        GrossesFeld<Programmknoten> &dort = a.baum[zeile].programme;
        einreihen(dort, neu, [&](const Programmknoten &p) {
            return static_cast<std::size_t>(
                std::partition_point(dort.begin(), dort.end(), [&](const Programmknoten &q) { return vor(q, p); })
                - dort.begin());
        });
        anfang = ende;
    }
}

} // namespace

void AnsichtsAnhang::aufnehmen(Ansicht &a, const Ansichtsauswahl &auswahl, KatalogDatei &datei)
{
    const auto erster = static_cast<std::uint32_t>(static_cast<std::uint64_t>(a.stand.groesse) / SatzGroesse);
    Teilaufbau teil(erster, auswahl.suche ? &*auswahl.suche : nullptr);
    restLesen(teil, datei);
    // The records may end in a torn end, kept and judged as the rebuild does: the view shows its
    // size, and an append writes over exactly these bytes only.
    std::string fragment = datei.fragmentLesen();
    teil.erkennung.fragmentAufnehmen(fragment, datei.anzahlSaetze());
    // A catalogue to which only valid records were added stays one.
    const bool katalog = a.alsKatalogGeprueft == a.stand && teil.erkennung.katalog();

    const std::vector<std::uint32_t> namen = idsUebernehmen(a.namen, teil.namen);
    Rangnachtrag::nachfuehren(a);
    const std::vector<std::uint32_t> kategorien = idsUebernehmen(a.kategorien, teil.kategorien);
    a.knotenZeile.resize(a.kategorien.anzahl(), -1);
    namenEintragen(a, teil, namen);
    Neuzugang neu = neuzugangSammeln(teil, auswahl, kategorien, gezeigteKategorie(a, auswahl));

    Namensordnung ordnung(a.namen);
    listeEinreihen(a, neu.liste, ordnung);
    std::vector<std::uint32_t> neueKategorien = kategorienOhneKnoten(a, neu.programme);
    kategorienEinreihen(a, neueKategorien);
    programmeEinreihen(a, neu.programme, ordnung);

    a.fragment = std::move(fragment);
    a.standNachtragen(datei.stand());
    a.alsKatalogGeprueft = katalog ? datei.stand() : Dateistand{};
}
