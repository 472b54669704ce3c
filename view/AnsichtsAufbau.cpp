#include "view/AnsichtsAufbau.h"

#include "store/KatalogDatei.h"
#include "store/Zeichensatz.h"
#include "view/Kollation.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>
#include <utility>

namespace {

// A number that orders record indexes as their decimal texts order: entries of one name sort
// by their keys as text, as a sorted list of the entry strings does (~~~10 before ~~~2). Each
// digit d counts as d + 1 in base 11, shorter texts padded with 0, which sorts first.
std::uint64_t schluesselTextRang(std::uint32_t index)
{
    char text[10];
    const char *ende = std::to_chars(text, text + sizeof text, index).ptr;
    std::uint64_t rang = 0;
    for (const char *z = text; z < text + sizeof text; ++z)
        rang = rang * 11 + (z < ende ? static_cast<std::uint64_t>(*z - '0' + 1) : 0);
    return rang;
}

} // namespace

AnsichtsAufbau::AnsichtsAufbau(const QString &auswahl, bool suche)
{
    if (suche) {
        m_suche.emplace(auswahl);
    } else {
        m_alles = auswahl == Ansicht::Alles;
        m_kategorie = Zeichensatz::kodieren(auswahl);
        m_kategorieMoeglich = Zeichensatz::speicherbar(auswahl);
    }
    m_knotenVonKategorie.push_back(-1);
}

void AnsichtsAufbau::ausDatei(const QString &pfad)
{
    try {
        KatalogDatei datei = KatalogDatei::oeffnen(pfad);
        m_ansicht->stand = datei.stand();
        // Most names of a catalogue are its own: room for one per record saves growing the
        // directory step by step.
        m_ansicht->namen.reservieren(datei.anzahlSaetze());
        if (m_alles)
            m_ansicht->liste.reserve(datei.anzahlSaetze());
        // Records go in by groups: the directory's slots of a whole group are asked for before
        // the first is needed, so that the memory fetches overlap instead of queueing.
        constexpr std::size_t Gruppe = 16;
        TSatz satz[Gruppe];
        std::uint32_t streuwert[Gruppe];
        for (std::uint32_t index = 0; !datei.amEnde();) {
            std::size_t gelesen = 0;
            const auto aufnehmen = [&] {
                for (std::size_t i = 0; i < gelesen; ++i, ++index)
                    satzAufnehmen(satz[i], index, streuwert[i]);
            };
            try {
                for (; gelesen < Gruppe && !datei.amEnde(); ++gelesen) {
                    datei.naechsterLesen(satz[gelesen]);
                    streuwert[gelesen] = m_ansicht->namen.vormerken(satz[gelesen].ProgrammName.bytes());
                }
            } catch (...) {
                aufnehmen();
                throw;
            }
            aufnehmen();
        }
        datei.schliessen();
    } catch (...) {
        ordnen(false);
        throw;
    }
    ordnen(true);
}

bool AnsichtsAufbau::trittEin(const TSatz &satz) const
{
    if (m_suche)
        return m_suche->trifft(satz);
    return m_alles || (m_kategorieMoeglich && satz.Kategorie == m_kategorie);
}

void AnsichtsAufbau::satzAufnehmen(const TSatz &satz, std::uint32_t index)
{
    satzAufnehmen(satz, index, Namensverzeichnis::streuwert(satz.ProgrammName.bytes()));
}

void AnsichtsAufbau::satzAufnehmen(const TSatz &satz, std::uint32_t index, std::uint32_t namensStreuwert)
{
    if (satz.istGeloescht())
        return;
    const std::uint32_t name = m_ansicht->namen.aufnehmen(satz.ProgrammName.bytes(), namensStreuwert);
    if (trittEin(satz))
        m_ansicht->liste.push_back({index, name});
    kategorieAufnehmen(satz, {name, index});
}

void AnsichtsAufbau::kategorieAufnehmen(const TSatz &satz, Programmknoten programm)
{
    Ansicht &a = *m_ansicht;
    const std::size_t bekannt = a.kategorien.anzahl();
    const std::uint32_t id = a.kategorien.aufnehmen(satz.Kategorie.bytes());
    if (id == bekannt) {
        a.auswahl.push_back(id);
        m_knotenVonKategorie.push_back(static_cast<long long>(a.baum.size()));
        a.baum.push_back({id, {}});
    }
    if (const long long knoten = m_knotenVonKategorie[id]; knoten >= 0)
        a.baum[static_cast<std::size_t>(knoten)].programme.push_back(programm);
}

void AnsichtsAufbau::ordnen(bool mitBaum)
{
    const Kollation::Raenge rang = Kollation::deutsch().raenge(m_ansicht->namen);
    listeOrdnen(rang);
    auswahlOrdnen();
    if (mitBaum)
        baumOrdnen(rang);
}

// Ranks are small numbers without gaps: counting them out orders the list in one pass, and it
// keeps file order within a rank. Only entries of equal names are then put in key order.
void AnsichtsAufbau::listeOrdnen(const Kollation::Raenge &rang)
{
    std::vector<Listenposten> &liste = m_ansicht->liste;
    std::vector<std::uint32_t> ende(rang.listenAnzahl + 1, 0);
    for (const Listenposten &p : liste)
        ++ende[rang.liste[p.name] + 1];
    std::partial_sum(ende.begin(), ende.end(), ende.begin());
    std::vector<Listenposten> geordnet(liste.size());
    for (const Listenposten &p : liste)
        geordnet[ende[rang.liste[p.name]]++] = p;

    std::vector<std::pair<std::uint64_t, Listenposten>> gleiche;
    for (std::size_t anfang = 0, r = 0; r < rang.listenAnzahl; anfang = ende[r++]) {
        if (ende[r] - anfang < 2)
            continue;
        gleiche.clear();
        for (std::size_t i = anfang; i < ende[r]; ++i)
            gleiche.emplace_back(schluesselTextRang(geordnet[i].index), geordnet[i]);
        std::sort(gleiche.begin(), gleiche.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (std::size_t i = anfang; i < ende[r]; ++i)
            geordnet[i] = gleiche[i - anfang].second;
    }
    liste = std::move(geordnet);
}

void AnsichtsAufbau::auswahlOrdnen()
{
    const Kollation &k = Kollation::deutsch();
    QString puffer;
    const std::vector<QStringView> texte = m_ansicht->kategorien.alleTexte(puffer);
    std::sort(m_ansicht->auswahl.begin(), m_ansicht->auswahl.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (k.listeKleiner(texte[a], texte[b]) || k.listeKleiner(texte[b], texte[a]))
            return k.listeKleiner(texte[a], texte[b]);
        return k.baumKleiner(texte[a], texte[b]);
    });
}

void AnsichtsAufbau::baumOrdnen(const Kollation::Raenge &rang)
{
    const Kollation &k = Kollation::deutsch();
    Ansicht &a = *m_ansicht;
    QString puffer;
    const std::vector<QStringView> kategorien = a.kategorien.alleTexte(puffer);
    std::sort(a.baum.begin(), a.baum.end(), [&](const Kategorieknoten &x, const Kategorieknoten &y) {
        return k.baumKleiner(kategorien[x.kategorie], kategorien[y.kategorie]);
    });

    // All children at once, counted out by rank as the list is, then dealt back to their nodes.
    // Counting keeps file order among equal names, so those stand in the order of their records.
    std::vector<std::uint32_t> ende(rang.baumAnzahl + 1, 0);
    std::size_t kinder = 0;
    for (const Kategorieknoten &knoten : a.baum) {
        for (const Programmknoten &p : knoten.programme)
            ++ende[rang.baum[p.name] + 1];
        kinder += knoten.programme.size();
    }
    std::partial_sum(ende.begin(), ende.end(), ende.begin());
    struct Kind {
        std::uint32_t knoten;
        Programmknoten programm;
    };
    std::vector<Kind> geordnet(kinder);
    for (std::size_t z = 0; z < a.baum.size(); ++z)
        for (const Programmknoten &p : a.baum[z].programme)
            geordnet[ende[rang.baum[p.name]]++] = {static_cast<std::uint32_t>(z), p};
    for (Kategorieknoten &knoten : a.baum)
        knoten.programme.clear();
    for (const Kind &kind : geordnet)
        a.baum[kind.knoten].programme.push_back(kind.programm);
    a.baumSortiert = true;
}
