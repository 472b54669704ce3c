#include "view/AnsichtsAufbau.h"

#include "store/KatalogDatei.h"
#include "store/Zeichensatz.h"
#include "view/Kollation.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Entries of one name sort by their keys as text, as a sorted list of the entry strings does:
// the entry ending in ~~~10 comes before the one ending in ~~~2.
bool schluesselTextKleiner(std::uint32_t a, std::uint32_t b)
{
    char ta[16], tb[16];
    const char *ea = std::to_chars(ta, ta + sizeof ta, a).ptr;
    const char *eb = std::to_chars(tb, tb + sizeof tb, b).ptr;
    return std::lexicographical_compare(static_cast<const char *>(ta), ea, static_cast<const char *>(tb), eb);
}

std::vector<QString> alleTexte(const Namensverzeichnis &v)
{
    std::vector<QString> texte;
    texte.reserve(v.anzahl());
    for (std::uint32_t id = 0; id < v.anzahl(); ++id)
        texte.push_back(v.text(id));
    return texte;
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
        TSatz satz;
        for (std::uint32_t index = 0; !datei.amEnde(); ++index) {
            datei.naechsterLesen(satz);
            satzAufnehmen(satz, index);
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
    if (satz.istGeloescht())
        return;
    const std::uint32_t name = m_ansicht->namen.aufnehmen(satz.ProgrammName.bytes());
    if (trittEin(satz))
        m_ansicht->liste.push_back({index, name});
    kategorieAufnehmen(satz, name);
}

void AnsichtsAufbau::kategorieAufnehmen(const TSatz &satz, std::uint32_t name)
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
        a.baum[static_cast<std::size_t>(knoten)].programme.push_back(name);
}

void AnsichtsAufbau::ordnen(bool mitBaum)
{
    const std::vector<QString> namen = alleTexte(m_ansicht->namen);
    listeOrdnen(namen);
    auswahlOrdnen();
    if (mitBaum)
        baumOrdnen(namen);
}

void AnsichtsAufbau::listeOrdnen(const std::vector<QString> &namen)
{
    const std::vector<std::uint32_t> rang = Kollation::deutsch().listenRaenge(namen);
    std::sort(m_ansicht->liste.begin(), m_ansicht->liste.end(), [&](const Listenposten &a, const Listenposten &b) {
        if (rang[a.name] != rang[b.name])
            return rang[a.name] < rang[b.name];
        return schluesselTextKleiner(a.index, b.index);
    });
}

void AnsichtsAufbau::auswahlOrdnen()
{
    const Kollation &k = Kollation::deutsch();
    const std::vector<QString> texte = alleTexte(m_ansicht->kategorien);
    std::sort(m_ansicht->auswahl.begin(), m_ansicht->auswahl.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (k.listeKleiner(texte[a], texte[b]) || k.listeKleiner(texte[b], texte[a]))
            return k.listeKleiner(texte[a], texte[b]);
        return k.baumKleiner(texte[a], texte[b]);
    });
}

void AnsichtsAufbau::baumOrdnen(const std::vector<QString> &namen)
{
    const Kollation &k = Kollation::deutsch();
    const std::vector<std::uint32_t> rang = k.baumRaenge(namen);
    Ansicht &a = *m_ansicht;
    const std::vector<QString> kategorien = alleTexte(a.kategorien);
    std::sort(a.baum.begin(), a.baum.end(), [&](const Kategorieknoten &x, const Kategorieknoten &y) {
        return k.baumKleiner(kategorien[x.kategorie], kategorien[y.kategorie]);
    });
    for (Kategorieknoten &knoten : a.baum)
        std::sort(knoten.programme.begin(), knoten.programme.end(),
                  [&](std::uint32_t x, std::uint32_t y) { return rang[x] < rang[y]; });
    a.baumSortiert = true;
}
