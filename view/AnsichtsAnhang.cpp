#include "view/AnsichtsAnhang.h"

#include "store/KatalogDatei.h"
#include "view/Kollation.h"
#include "view/Teilaufbau.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// Puts `neu` (in its order) among `alt`: `platz(x)` is the first old element
// that does not come before x, non-decreasing along `neu`. One pass; the result has room ahead
// for the records stored next, as after a rebuild.
template <typename Alt, typename Neu, typename Platz>
void einreihen(Alt &alt, Neu &neu, Platz &&platz)
{
    if (neu.empty())
        return;
    std::vector<std::size_t> plaetze(neu.size());
    for (std::size_t i = 0; i < neu.size(); ++i)
        plaetze[i] = platz(neu[i]);
    Alt zusammen(alt.get_allocator());
    zusammen.reserve(Ansicht::mitVorlauf(alt.size() + neu.size()));
    std::size_t von = 0;
    for (std::size_t i = 0; i < neu.size(); ++i) {
        std::move(alt.begin() + static_cast<std::ptrdiff_t>(von), alt.begin() + static_cast<std::ptrdiff_t>(plaetze[i]),
                  std::back_inserter(zusammen));
        von = plaetze[i];
        zusammen.push_back(std::move(neu[i]));
    }
    std::move(alt.begin() + static_cast<std::ptrdiff_t>(von), alt.end(), std::back_inserter(zusammen));
    alt = std::move(zusammen);
}

} // namespace

// Longer than .clang-tidy allows until it is split into functions of their own.
// NOLINTNEXTLINE(readability-function-size)
void AnsichtsAnhang::aufnehmen(Ansicht &a, const Ansichtsauswahl &auswahl, KatalogDatei &datei)
{
    const auto erster = static_cast<std::uint32_t>(static_cast<std::uint64_t>(a.stand.groesse) / SatzGroesse);
    Teilaufbau teil(erster, auswahl.suche ? &*auswahl.suche : nullptr);
    datei.positionieren(erster);
    std::mutex dateisystem;
    teil.lesen(datei, UINT64_MAX, dateisystem);
    if (teil.fehler)
        std::rethrow_exception(teil.fehler);
    // The records may end in a torn end, kept and judged as the rebuild does: the view shows its
    // size, and an append writes over exactly these bytes only.
    std::string fragment = datei.fragmentLesen();
    teil.erkennung.fragmentAufnehmen(fragment, datei.anzahlSaetze());
    // A catalogue to which only valid records were added stays one.
    const bool katalog = a.alsKatalogGeprueft == a.stand && teil.erkennung.katalog();

    const Kollation &k = Kollation::deutsch();
    std::vector<std::uint32_t> namen(teil.namen.anzahl());
    for (std::uint32_t id = 0; id < namen.size(); ++id)
        namen[id] = a.namen.aufnehmen(teil.namen.bytes(id));
    std::vector<std::uint32_t> kategorien(teil.kategorien.anzahl());
    for (std::uint32_t id = 0; id < kategorien.size(); ++id)
        kategorien[id] = a.kategorien.aufnehmen(teil.kategorien.bytes(id));
    a.knotenZeile.resize(a.kategorien.anzahl(), -1);
    const std::uint32_t filter = !auswahl.suche && !auswahl.alles && auswahl.kategorieMoeglich
                                     ? a.kategorien.finden(auswahl.kategorie)
                                     : Namensverzeichnis::Fehlt;

    // The new entries and tree nodes, with each name decoded once.
    std::unordered_map<std::uint32_t, QString> texte;
    const auto text = [&](std::uint32_t name) -> const QString & {
        auto [ort, neu] = texte.try_emplace(name);
        if (neu)
            ort->second = a.namen.text(name);
        return ort->second;
    };
    std::vector<Listenposten> liste;
    std::vector<std::pair<std::uint32_t, Programmknoten>> programme; // category id, node
    for (std::size_t i = 0; i < teil.anzahl(); ++i) {
        const std::uint32_t roh = teil.kategorie[i];
        if (roh == Teilaufbau::Geloescht)
            continue;
        const std::uint32_t kategorie = kategorien[roh & ~Teilaufbau::Treffer];
        const std::uint32_t name = namen[teil.name[i]];
        const auto index = static_cast<std::uint32_t>(erster + i);
        const bool tritt = auswahl.suche ? (roh & Teilaufbau::Treffer) != 0 : auswahl.alles || kategorie == filter;
        if (tritt)
            liste.push_back({index, name});
        if (kategorie != Ansicht::AllesId)
            programme.push_back({kategorie, {name, index}});
    }

    // Names compared as file bytes, decided as the rebuild's ranks decide (no text decoded);
    // the tree lets case decide between names the list holds equal.
    const auto namenVergleich = [&](std::uint32_t x, std::uint32_t y) {
        return x == y ? 0 : k.listeVergleichRoh(a.namen.bytes(x), a.namen.bytes(y));
    };
    const auto baumVergleich = [&](std::uint32_t x, std::uint32_t y) {
        const int v = namenVergleich(x, y);
        return v != 0 || x == y ? v : k.namenBaumVergleich(text(x), text(y));
    };

    // The list: as the rebuild orders it, by name, equal names by their keys as text.
    const auto listenVergleich = [&](const Listenposten &x, const Listenposten &y) {
        const int v = namenVergleich(x.name, y.name);
        return v != 0 ? v < 0 : Ansicht::schluesselTextRang(x.index) < Ansicht::schluesselTextRang(y.index);
    };
    std::sort(liste.begin(), liste.end(), listenVergleich);
    einreihen(a.liste, liste, [&](const Listenposten &p) {
        return static_cast<std::size_t>(
            std::partition_point(a.liste.begin(), a.liste.end(),
                                 [&](const Listenposten &q) { return listenVergleich(q, p); })
            - a.liste.begin());
    });

    // The tree: categories new to it become nodes, and items of the selector.
    std::vector<std::uint32_t> neueKategorien;
    std::vector<bool> schonNeu(a.kategorien.anzahl(), false);
    for (const auto &[kategorie, knoten] : programme) {
        if (a.knotenZeile[kategorie] < 0 && !schonNeu[kategorie])
            neueKategorien.push_back(kategorie);
        schonNeu[kategorie] = true;
    }
    if (!neueKategorien.empty()) {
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
    // Within a node, by name in the tree's order, equal names in the order of their records.
    std::stable_sort(programme.begin(), programme.end(), [&](const auto &x, const auto &y) {
        const long long kx = a.knotenZeile[x.first], ky = a.knotenZeile[y.first];
        if (kx != ky)
            return kx < ky;
        const int v = baumVergleich(x.second.name, y.second.name);
        return v != 0 ? v < 0 : x.second.index < y.second.index;
    });
    for (std::size_t anfang = 0; anfang < programme.size();) {
        const std::uint32_t kategorie = programme[anfang].first;
        std::size_t ende = anfang;
        std::vector<Programmknoten> neu;
        while (ende < programme.size() && programme[ende].first == kategorie)
            neu.push_back(programme[ende++].second);
        const auto zeile = static_cast<std::size_t>(a.knotenZeile[kategorie]);
        GrossesFeld<Programmknoten> &dort = a.baum[zeile].programme;
        const auto vor = [&](const Programmknoten &q, const Programmknoten &p) {
            const int v = baumVergleich(q.name, p.name);
            return v != 0 ? v < 0 : q.index < p.index;
        };
        einreihen(dort, neu, [&](const Programmknoten &p) {
            return static_cast<std::size_t>(
                std::partition_point(dort.begin(), dort.end(), [&](const Programmknoten &q) { return vor(q, p); })
                - dort.begin());
        });
        anfang = ende;
    }
    a.fragment = std::move(fragment);
    a.stand = datei.stand();
    a.alsKatalogGeprueft = katalog ? datei.stand() : Dateistand{};
}
