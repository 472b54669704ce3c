#include "view/Auswahlwechsel.h"

#include "store/KatalogDatei.h"
#include "view/Teilaufbau.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t BlockSaetze = (1u << 20) / SatzGroesse; // whole records in about 1 MiB

} // namespace

bool Auswahlwechsel::moeglich(const Ansicht &ansicht, const Dateistand &stand)
{
    return ansicht.baumSortiert && ansicht.raengeStand && *ansicht.raengeStand == ansicht.stand
           && ansicht.stand == stand && ansicht.listenRang.size() == ansicht.namen.anzahl();
}

// The tree holds every live record of a category other than "Alles", so its node is exactly
// what the rebuild's filter lets pass.
GrossesFeld<Listenposten> Auswahlwechsel::kategorie(const Ansicht &ansicht, const Ansichtsauswahl &auswahl)
{
    GrossesFeld<Listenposten> liste(GrosseSeiten<Listenposten>(ansicht.vorrat.get()));
    const std::uint32_t id
        = auswahl.kategorieMoeglich ? ansicht.kategorien.finden(auswahl.kategorie) : Namensverzeichnis::Fehlt;
    const long long zeile = id < ansicht.knotenZeile.size() ? ansicht.knotenZeile[id] : -1;
    if (id == Ansicht::AllesId || zeile < 0) {
        liste.reserve(Ansicht::mitVorlauf(0));
        return liste;
    }
    const GrossesFeld<Programmknoten> &programme = ansicht.baum[static_cast<std::size_t>(zeile)].programme;
    liste.reserve(Ansicht::mitVorlauf(programme.size()));
    for (const Programmknoten &p : programme)
        liste.push_back({p.index});
    ordnen(ansicht, liste);
    return liste;
}

// As a rebuild reads them: a marked record is never a hit; every live record's name is the one
// the view holds for it, the file being unchanged: a name that is not tells of a change the
// stand missed.
std::optional<GrossesFeld<Listenposten>> Auswahlwechsel::suche(const Ansicht &ansicht, const Volltextsuche &suche,
                                                               KatalogDatei &datei)
{
    GrossesFeld<Listenposten> liste(GrosseSeiten<Listenposten>(ansicht.vorrat.get()));
    const auto block = std::make_unique<char[]>(BlockSaetze * SatzGroesse);
    const std::uint64_t anzahl = datei.anzahlSaetze();
    for (std::uint64_t index = 0; index < anzahl;) {
        const std::size_t saetze = datei.saetzeLesen(
            block.get(), static_cast<std::size_t>(std::min<std::uint64_t>(BlockSaetze, anzahl - index)));
        if (saetze == 0)
            break;
        for (std::size_t i = 0; i < saetze; ++i) {
            const char *satz = block.get() + i * SatzGroesse;
            if (Teilaufbau::kategorieVon(satz) == TSatz::Loeschmarke || !suche.trifft(satz))
                continue;
            const auto satzIndex = static_cast<std::uint32_t>(index + i);
            const std::uint32_t name = ansicht.namen.finden(Teilaufbau::nameVon(satz));
            if (name == Namensverzeichnis::Fehlt || satzIndex >= ansicht.satzNamen.size()
                || ansicht.nameVon(satzIndex) != name)
                return std::nullopt;
            liste.push_back({satzIndex});
        }
        index += saetze;
    }
    const std::size_t treffer = liste.size();
    liste.reserve(Ansicht::mitVorlauf(treffer));
    ordnen(ansicht, liste);
    return liste;
}

// The rebuild's order: by the names' list ranks, entries of one rank by their keys as text.
void Auswahlwechsel::ordnen(const Ansicht &ansicht, GrossesFeld<Listenposten> &liste)
{
    struct Posten {
        std::uint32_t rang;
        std::uint64_t schluessel;
        Listenposten eintrag;
    };
    std::vector<Posten> posten;
    posten.reserve(liste.size());
    for (const Listenposten &p : liste)
        posten.push_back({ansicht.listenRang[ansicht.nameVon(p.index)], Ansicht::schluesselTextRang(p.index), p});
    std::sort(posten.begin(), posten.end(), [](const Posten &a, const Posten &b) {
        return a.rang != b.rang ? a.rang < b.rang : a.schluessel < b.schluessel;
    });
    for (std::size_t i = 0; i < posten.size(); ++i)
        liste[i] = posten[i].eintrag;
}
