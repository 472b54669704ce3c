#include "view/Rangnachtrag.h"

#include "view/Kollation.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// Where a new name goes among the old ranks: the old rank it shares, or the new rank it gets.
struct Rangplatz {
    std::uint32_t platz; // the old rank; or the new rank's number among the new ones
    bool gleich;
};

// The new names, in the list's order, and where each goes; per new rank the old rank it comes
// before (the number of old ranks: after all) and a name that has it.
struct Einordnung {
    std::vector<std::uint32_t> namen;
    std::vector<Rangplatz> plaetze;
    std::vector<std::uint32_t> vor;
    std::vector<std::uint32_t> vertreter;
};

// The names from `erster` on sorted in the list's order first, so that their places among the
// old ranks only grow and names equal among themselves stand side by side.
Einordnung einordnen(const Ansicht &a, std::uint32_t erster)
{
    const Kollation &k = Kollation::deutsch();
    const auto vergleich
        = [&](std::uint32_t x, std::uint32_t y) { return k.listeVergleichRoh(a.namen.bytes(x), a.namen.bytes(y)); };
    Einordnung e;
    e.namen.resize(a.namen.anzahl() - erster);
    std::iota(e.namen.begin(), e.namen.end(), erster);
    std::sort(e.namen.begin(), e.namen.end(), [&](std::uint32_t x, std::uint32_t y) { return vergleich(x, y) < 0; });
    const GrossesFeld<std::uint32_t> &vertreter = a.rangVertreter;
    e.plaetze.resize(e.namen.size());
    std::uint32_t ab = 0; // no name later in the order goes before the place of one earlier
    for (std::size_t i = 0; i < e.namen.size(); ++i) {
        const std::uint32_t name = e.namen[i];
        if (i > 0 && vergleich(e.namen[i - 1], name) == 0) {
            e.plaetze[i] = e.plaetze[i - 1];
            continue;
        }
        const auto p
            = static_cast<std::uint32_t>(std::partition_point(vertreter.begin() + ab, vertreter.end(),
                                                              [&](std::uint32_t v) { return vergleich(v, name) < 0; })
                                         - vertreter.begin());
        ab = p;
        if (p < vertreter.size() && vergleich(vertreter[p], name) == 0) {
            e.plaetze[i] = {p, true};
        } else {
            e.plaetze[i] = {static_cast<std::uint32_t>(e.vor.size()), false};
            e.vor.push_back(p);
            e.vertreter.push_back(name);
        }
    }
    return e;
}

// Old rank r moves up by the new ranks before it; new rank j follows the old ranks before its
// place and the j new ranks before it.
void umnummern(Ansicht &a, const Einordnung &e)
{
    GrossesFeld<std::uint32_t> &rang = a.listenRang;
    GrossesFeld<std::uint32_t> &vertreter = a.rangVertreter;
    const std::size_t alt = rang.size();
    rang.resize(a.namen.anzahl());
    const auto neueNamen = [&](auto &&nachher) {
        for (std::size_t i = 0; i < e.namen.size(); ++i) {
            const Rangplatz &p = e.plaetze[i];
            rang[e.namen[i]] = p.gleich ? nachher(p.platz) : e.vor[p.platz] + p.platz;
        }
    };
    if (e.vor.empty()) {
        neueNamen([](std::uint32_t r) { return r; });
        return;
    }
    if (e.vor.size() == 1) {
        // A store's one new name: every rank from its place on moves up by one.
        const std::uint32_t p = e.vor[0];
        for (std::size_t id = 0; id < alt; ++id)
            rang[id] += rang[id] >= p ? 1 : 0;
        vertreter.insert(vertreter.begin() + p, e.vertreter[0]);
        neueNamen([p](std::uint32_t r) { return r + (r >= p ? 1 : 0); });
        return;
    }
    // Several: the old ranks' names and the new ones merged in one pass, the old array left
    // holding each old rank's new one.
    GrossesFeld<std::uint32_t> zusammen(vertreter.get_allocator());
    zusammen.reserve(Ansicht::mitVorlauf(vertreter.size() + e.vor.size()));
    std::size_t von = 0;
    for (std::size_t j = 0; j <= e.vor.size(); ++j) {
        for (const std::size_t bis = j < e.vor.size() ? e.vor[j] : vertreter.size(); von < bis; ++von) {
            zusammen.push_back(vertreter[von]);
            vertreter[von] = static_cast<std::uint32_t>(zusammen.size() - 1);
        }
        if (j < e.vor.size())
            zusammen.push_back(e.vertreter[j]);
    }
    for (std::size_t id = 0; id < alt; ++id)
        rang[id] = vertreter[rang[id]];
    neueNamen([&](std::uint32_t r) { return vertreter[r]; });
    vertreter = std::move(zusammen);
}

} // namespace

void Rangnachtrag::nachfuehren(Ansicht &a)
{
    const std::size_t erster = a.listenRang.size();
    if (!a.raengeStand || *a.raengeStand != a.stand || erster >= a.namen.anzahl())
        return;
    umnummern(a, einordnen(a, static_cast<std::uint32_t>(erster)));
}
