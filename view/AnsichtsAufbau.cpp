#include "view/AnsichtsAufbau.h"

#include "store/Doppellauf.h"
#include "store/KatalogDatei.h"
#include "view/Kollation.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <numeric>
#include <utility>

namespace {

// Below this many programs a node is sorted by comparisons; counting out a digit's values
// would cost more.
constexpr std::size_t ZaehlenAb = 256;

// Puts the programs in the order of their names' ranks (`namen`: per record, its name), those of
// equal rank in the order they had: digit by digit from the lowest, each digit counted out,
// through `puffer` (room for as many). Each program's rank is looked up once, into `schluessel`
// (room for twice as many), and moves with it: the passes then read no rank from the large rank
// array at random. A digit has no more values than the node has programs, and at most 2048.
void nachRangZaehlen(GrossesFeld<Programmknoten> &programme, const GrossesFeld<std::uint32_t> &namen,
                     const GrossesFeld<std::uint32_t> &rang, std::uint32_t raenge, Programmknoten *puffer,
                     std::uint32_t *schluessel)
{
    constexpr unsigned HoechstensBits = 11;
    const auto breite = [](std::uint64_t x) {
        unsigned b = 1;
        while (b < 64 && x >> b != 0)
            ++b;
        return b;
    };
    const unsigned bits = breite(raenge - 1);
    const unsigned hoechstens = std::min(HoechstensBits, breite(programme.size()) - 1);
    const unsigned durchlaeufe = (bits + hoechstens - 1) / hoechstens;
    const unsigned ziffer = (bits + durchlaeufe - 1) / durchlaeufe;
    const std::uint32_t maske = (1u << ziffer) - 1;
    const std::size_t n = programme.size();
    Programmknoten *von = programme.data();
    Programmknoten *nach = puffer;
    std::uint32_t *vonSchluessel = schluessel;
    std::uint32_t *nachSchluessel = schluessel + n;
    for (std::size_t i = 0; i < n; ++i)
        vonSchluessel[i] = rang[namen[von[i].index]];
    std::uint32_t platz[1u << HoechstensBits];
    for (unsigned d = 0; d < durchlaeufe; ++d) {
        const unsigned schieben = d * ziffer;
        std::fill(platz, platz + maske + 1, 0u);
        for (std::size_t i = 0; i < n; ++i)
            ++platz[(vonSchluessel[i] >> schieben) & maske];
        std::uint32_t summe = 0;
        for (std::uint32_t z = 0; z <= maske; ++z)
            summe += std::exchange(platz[z], summe);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t p = platz[(vonSchluessel[i] >> schieben) & maske]++;
            nach[p] = von[i];
            nachSchluessel[p] = vonSchluessel[i];
        }
        std::swap(von, nach);
        std::swap(vonSchluessel, nachSchluessel);
    }
    if (von != programme.data())
        std::copy(von, von + n, programme.data());
}

} // namespace

AnsichtsAufbau::AnsichtsAufbau(const QString &auswahl, bool suche, std::shared_ptr<Speichervorrat> vorrat)
    : m_vorrat(vorrat ? std::move(vorrat) : std::make_shared<Speichervorrat>()),
      m_ansicht(std::make_shared<Ansicht>(m_vorrat)), m_auswahl(auswahl, suche)
{
    m_vorrat->neuerAufbau();
    m_ansicht->alles = m_auswahl.alles;
    m_teile.emplace_back(0, m_auswahl.suche ? &*m_auswahl.suche : nullptr, m_vorrat.get());
}

void AnsichtsAufbau::ausDatei(const QString &pfad, const std::function<void(std::uint64_t)> &geoeffnet)
{
    try {
        KatalogDatei datei = KatalogDatei::oeffnen(pfad);
        m_ansicht->stand = datei.stand();
        // The first run's name ids become the view's names per record, the second run's after
        // them: room for all, and for the records stored next.
        m_teile[0].name.reserve(Ansicht::mitVorlauf(static_cast<std::size_t>(datei.anzahlSaetze())));
        m_vorrat->dateiGroesse(datei.groesseInBytes());
        if (geoeffnet)
            geoeffnet(datei.groesseInBytes());
        // The second half through a file of its own, under a lock of its own: still the same
        // file, since no writer gets past the first lock.
        std::optional<KatalogDatei> zweite;
        if (datei.anzahlSaetze() >= std::max<std::uint64_t>(m_teilenAb, 2)) {
            zweite.emplace(KatalogDatei::oeffnen(pfad));
            if (zweite->stand() != datei.stand())
                zweite.reset();
        }
        lesen(datei, zweite);
        // A torn end is no failure: the whole records are the view, the fragment is shown
        // by its size and written over only by an append the user makes knowing of it.
        m_ansicht->fragment = datei.fragmentLesen();
        Katalogerkennung erkennung = m_teile[0].erkennung;
        if (m_teile.size() > 1)
            erkennung.anschliessen(m_teile[1].erkennung);
        erkennung.fragmentAufnehmen(m_ansicht->fragment, datei.anzahlSaetze());
        if (erkennung.katalog())
            m_ansicht->alsKatalogGeprueft = datei.stand();
        datei.schliessen();
        if (zweite)
            zweite->schliessen();
    } catch (...) {
        ordnen(false);
        throw;
    }
    m_ganzGelesen = true;
    ordnen(true);
}

// The halves call into the file system one at a time, so that a file system standing in for
// the real one in a test never sees two calls at once.
void AnsichtsAufbau::lesen(KatalogDatei &datei, std::optional<KatalogDatei> &zweite)
{
    std::mutex dateisystem;
    if (!zweite) {
        m_teile[0].lesen(datei, UINT64_MAX, dateisystem);
    } else {
        const auto mitte = static_cast<std::uint32_t>(datei.anzahlSaetze() / 2);
        m_teile.emplace_back(mitte, m_auswahl.suche ? &*m_auswahl.suche : nullptr, m_vorrat.get());
        zweite->positionieren(mitte);
        Teilaufbau &hinten = m_teile[1];
        // The second half's memory comes from this thread: memory a thread of its own takes
        // stays with that thread's pool once freed, beside the rest.
        hinten.reservieren(static_cast<std::size_t>(datei.anzahlSaetze() - mitte));
        Doppellauf::zugleich([&] { hinten.lesen(*zweite, UINT64_MAX, dateisystem); },
                             [&] { m_teile[0].lesen(datei, mitte, dateisystem); });
    }
    // What precedes the failing block stays: after a failure in the first half, nothing of the
    // second.
    if (const std::exception_ptr fehler = m_teile[0].fehler) {
        m_teile.erase(m_teile.begin() + 1, m_teile.end());
        std::rethrow_exception(fehler);
    }
    if (m_teile.size() > 1 && m_teile[1].fehler)
        std::rethrow_exception(m_teile[1].fehler);
}

void AnsichtsAufbau::satzAufnehmen(const TSatz &satz, std::uint32_t index)
{
    m_teile.back().aufnehmen(satz, index);
}

// Calls tun(index, name, kategorie) for every live record in file order, with the merged ids:
// once the runs are merged.
template <typename Tun>
void AnsichtsAufbau::fuerJedenSatz(Tun &&tun) const
{
    const GrossesFeld<std::uint32_t> &namen = m_ansicht->satzNamen;
    for (std::size_t t = 0; t < m_teile.size(); ++t) {
        const Teilaufbau &teil = m_teile[t];
        for (std::size_t i = 0; i < teil.anzahl(); ++i) {
            std::uint32_t kategorie = teil.kategorie[i];
            if (kategorie == Teilaufbau::Geloescht)
                continue;
            if (t > 0)
                kategorie = m_kategorienZweiter[kategorie & ~Teilaufbau::Treffer] | (kategorie & Teilaufbau::Treffer);
            const auto index = static_cast<std::uint32_t>(teil.erster() + i);
            tun(index, namen[index], kategorie);
        }
    }
}

bool AnsichtsAufbau::trittEin(std::uint32_t kategorie) const
{
    if (m_auswahl.suche)
        return (kategorie & Teilaufbau::Treffer) != 0;
    return m_auswahl.alles || (kategorie & ~Teilaufbau::Treffer) == m_filter;
}

// The second half's distinct texts join the first's, after them: so the ids stay in the order
// in which the texts first appear in the file.
void AnsichtsAufbau::zusammenfuehren()
{
    Teilaufbau &vorn = m_teile[0];
    GrossesFeld<std::uint32_t> namenZweiter(GrosseSeiten<std::uint32_t>(m_vorrat.get())); // the second run's ids
    if (m_teile.size() > 1) {
        const Teilaufbau &hinten = m_teile[1];
        // By groups, the slots of a group asked for first, as when reading.
        constexpr std::uint32_t Gruppe = 16;
        std::uint32_t streuwert[Gruppe];
        const auto namen = static_cast<std::uint32_t>(hinten.namen.anzahl());
        namenZweiter.resize(namen);
        for (std::uint32_t anfang = 0; anfang < namen; anfang += Gruppe) {
            const std::uint32_t n = std::min(Gruppe, namen - anfang);
            for (std::uint32_t i = 0; i < n; ++i)
                streuwert[i] = vorn.namen.vormerken(hinten.namen.bytes(anfang + i));
            for (std::uint32_t i = 0; i < n; ++i)
                namenZweiter[anfang + i] = vorn.namen.aufnehmen(hinten.namen.bytes(anfang + i), streuwert[i]);
        }
        m_kategorienZweiter.resize(hinten.kategorien.anzahl());
        for (std::uint32_t id = 0; id < hinten.kategorien.anzahl(); ++id)
            m_kategorienZweiter[id] = vorn.kategorien.aufnehmen(hinten.kategorien.bytes(id));
        // Only the ids are needed from here on. Swapped out, not assigned over: assigning an
        // empty table would keep the bytes' buffer, a tenth of the names, through the rest.
        Namensverzeichnis leer(m_vorrat.get());
        std::swap(m_teile[1].namen, leer);
    }
    satzNamenSammeln(namenZweiter);
    Ansicht &a = *m_ansicht;
    a.namen = std::move(vorn.namen);
    a.kategorien = std::move(vorn.kategorien);
    a.auswahl.resize(a.kategorien.anzahl());
    std::iota(a.auswahl.begin(), a.auswahl.end(), 0u);
    if (!m_auswahl.suche && !m_auswahl.alles && m_auswahl.kategorieMoeglich)
        m_filter = a.kategorien.finden(m_auswahl.kategorie);
}

// Each record's name id, the view's from here on: the first run's array, which has room for
// all, and the second run's ids after it, as merged; that run's array is then let go.
void AnsichtsAufbau::satzNamenSammeln(const GrossesFeld<std::uint32_t> &namenZweiter)
{
    GrossesFeld<std::uint32_t> &namen = m_ansicht->satzNamen;
    namen = std::move(m_teile[0].name);
    if (m_teile.size() < 2)
        return;
    Teilaufbau &hinten = m_teile[1];
    // By the run's own first index: a first run that ended early leaves a gap no entry refers to.
    const std::size_t ab = hinten.erster();
    namen.resize(ab + hinten.anzahl(), 0);
    for (std::size_t i = 0; i < hinten.anzahl(); ++i)
        namen[ab + i] = hinten.kategorie[i] == Teilaufbau::Geloescht ? 0 : namenZweiter[hinten.name[i]];
    hinten.name = GrossesFeld<std::uint32_t>(hinten.name.get_allocator());
}

void AnsichtsAufbau::ordnen(bool mitBaum)
{
    zusammenfuehren();
    Kollation::Raenge rang
        = Kollation::deutsch().raenge(m_ansicht->namen, static_cast<std::size_t>(m_teilenAb), m_vorrat.get());
    // List and tree are independent of each other: with two halves, the tree is filled on a
    // thread of its own, into room made here, so that it takes no memory of its own.
    const std::size_t groesster = knotenAnlegen();
    const std::size_t zaehlen = mitBaum && groesster >= ZaehlenAb ? groesster : 0;
    GrossesFeld<Programmknoten> puffer(zaehlen, GrosseSeiten<Programmknoten>(m_vorrat.get()));
    GrossesFeld<std::uint32_t> schluessel(2 * zaehlen, GrosseSeiten<std::uint32_t>(m_vorrat.get()));
    const auto baum = [&] { baumFuellen(mitBaum ? &rang : nullptr, puffer.data(), schluessel.data()); };
    const auto liste = [&] { listeOrdnen(rang); };
    if (m_teile.size() > 1)
        Doppellauf::zugleich(baum, liste);
    else
        Doppellauf::nacheinander(baum, liste);
    if (mitBaum)
        knotenOrdnen();
    auswahlOrdnen();
    m_ansicht->baumSortiert = mitBaum;
    // Only a view read whole from a file answers a new choice without reading the file again.
    if (mitBaum && m_ganzGelesen) {
        m_ansicht->listenRang = std::move(rang.liste);
        m_ansicht->rangVertreter = std::move(rang.vertreter);
        m_ansicht->raengeStand = m_ansicht->stand;
    }
    m_teile.clear();
    m_vorrat->aufbauBeendet();
}

namespace {

unsigned stellen(std::uint32_t zahl)
{
    unsigned n = 1;
    for (; zahl >= 10; zahl /= 10)
        ++n;
    return n;
}

} // namespace

// Puts entries of one list rank, given in the order of their records, into the order of their
// keys as text. Indexes of as many digits order as their texts do, so the entries form a few
// runs already in key order, one per number of digits, which are merged.
void AnsichtsAufbau::gleicheOrdnen(Listenposten *anfang, Listenposten *ende,
                                   std::vector<std::pair<std::uint64_t, Listenposten>> &gleiche)
{
    if (ende - anfang < 2 || stellen(anfang[0].index) == stellen(ende[-1].index))
        return; // one number of digits: already in key order
    gleiche.clear();
    for (const Listenposten *p = anfang; p < ende; ++p)
        gleiche.emplace_back(Ansicht::schluesselTextRang(p->index), *p);
    const auto kleiner = [](const auto &a, const auto &b) { return a.first < b.first; };
    auto lauf = gleiche.begin();
    for (std::uint64_t grenze = 10; lauf != gleiche.end(); grenze *= 10) {
        const auto naechster
            = std::partition_point(lauf, gleiche.end(), [grenze](const auto &g) { return g.second.index < grenze; });
        std::inplace_merge(gleiche.begin(), lauf, naechster, kleiner);
        lauf = naechster;
    }
    for (std::size_t i = 0; i < gleiche.size(); ++i)
        anfang[i] = gleiche[i].second;
}

// Ranks are small numbers without gaps: counting them out orders the list and keeps file order
// within a rank; only entries of equal names are then put in key order. A million ranks and
// more would scatter every entry into a random place of a large array: the entries are first
// counted out by their ranks' high bits into buckets of 2^m_eimerBits ranks (at most 2^16), in
// file order, and then each bucket, a small piece of memory, by the rest of the rank.
void AnsichtsAufbau::listeOrdnen(const Kollation::Raenge &rang)
{
    const unsigned bits = std::min(m_eimerBits, 16u);
    const std::uint32_t maske = (1u << bits) - 1;
    const std::size_t eimer = (std::size_t{rang.listenAnzahl} >> bits) + 1;
    std::vector<std::size_t> eimerEnde(eimer + 1, 0);
    fuerJedenSatz([&](std::uint32_t, std::uint32_t name, std::uint32_t kategorie) {
        if (trittEin(kategorie))
            ++eimerEnde[(rang.liste[name] >> bits) + 1];
    });
    std::partial_sum(eimerEnde.begin(), eimerEnde.end(), eimerEnde.begin());
    const std::size_t anzahl = eimerEnde.back();
    // With room ahead for the records the user stores next (see AnsichtsNachtrag).
    GrossesFeld<Listenposten> geordnet(GrosseSeiten<Listenposten>(m_vorrat.get()));
    geordnet.reserve(Ansicht::mitVorlauf(anzahl));
    geordnet.resize(anzahl);
    // Each entry's rank within its bucket, beside it: the buckets then read no rank at random.
    GrossesFeld<std::uint16_t> imEimer(anzahl, GrosseSeiten<std::uint16_t>(m_vorrat.get()));
    {
        std::vector<std::size_t> platz(eimerEnde.begin(), eimerEnde.end() - 1);
        fuerJedenSatz([&](std::uint32_t index, std::uint32_t name, std::uint32_t kategorie) {
            if (!trittEin(kategorie))
                return;
            const std::uint32_t r = rang.liste[name];
            const std::size_t p = platz[r >> bits]++;
            geordnet[p] = {index};
            imEimer[p] = static_cast<std::uint16_t>(r & maske);
        });
    }

    std::vector<std::uint32_t> ende(std::size_t{maske} + 2);
    std::vector<Listenposten> puffer;
    std::vector<std::pair<std::uint64_t, Listenposten>> gleiche;
    for (std::size_t e = 0; e < eimer; ++e) {
        const std::size_t anfang = eimerEnde[e];
        const std::size_t n = eimerEnde[e + 1] - anfang;
        if (n == 0)
            continue;
        std::fill(ende.begin(), ende.end(), 0u);
        for (std::size_t i = anfang; i < anfang + n; ++i)
            ++ende[imEimer[i] + 1u];
        std::partial_sum(ende.begin(), ende.end(), ende.begin());
        puffer.resize(n);
        for (std::size_t i = anfang; i < anfang + n; ++i)
            puffer[ende[imEimer[i]]++] = geordnet[i];
        std::copy(puffer.begin(), puffer.end(), geordnet.begin() + static_cast<std::ptrdiff_t>(anfang));
        // `ende` now holds where each rank's entries end within the bucket.
        for (std::size_t r = 0, von = 0; r <= maske && von < n; von = ende[r++])
            if (ende[r] - von >= 2)
                gleicheOrdnen(geordnet.data() + anfang + von, geordnet.data() + anfang + ende[r], gleiche);
    }
    m_ansicht->liste = std::move(geordnet);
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

// One node per category in the order the categories first appear, "Alles" left out; each with
// room for its programs and some ahead. The size of the largest.
std::size_t AnsichtsAufbau::knotenAnlegen()
{
    Ansicht &a = *m_ansicht;
    const std::size_t kategorien = a.kategorien.anzahl();
    std::vector<std::uint32_t> groesse(kategorien, 0);
    fuerJedenSatz(
        [&](std::uint32_t, std::uint32_t, std::uint32_t kategorie) { ++groesse[kategorie & ~Teilaufbau::Treffer]; });
    a.baum.clear();
    a.knotenZeile.assign(kategorien, -1);
    std::size_t groesster = 0;
    for (std::uint32_t id = Ansicht::AllesId + 1; id < kategorien; ++id) {
        if (groesse[id] == 0)
            continue;
        a.knotenZeile[id] = static_cast<long long>(a.baum.size());
        a.baum.push_back(a.knoten(id));
        a.baum.back().programme.reserve(Ansicht::mitVorlauf(groesse[id]));
        groesster = std::max<std::size_t>(groesster, groesse[id]);
    }
    return groesster;
}

// The programs in file order; with ranks then in the tree's order, equal names in the order of
// their records. Allocates nothing: `puffer` has room for the largest node, `schluessel` for
// twice its ranks.
void AnsichtsAufbau::baumFuellen(const Kollation::Raenge *rang, Programmknoten *puffer, std::uint32_t *schluessel)
{
    Ansicht &a = *m_ansicht;
    fuerJedenSatz([&](std::uint32_t index, std::uint32_t, std::uint32_t kategorie) {
        if (const long long k = a.knotenZeile[kategorie & ~Teilaufbau::Treffer]; k >= 0)
            a.baum[static_cast<std::size_t>(k)].programme.push_back({index});
    });
    if (!rang)
        return;
    const GrossesFeld<std::uint32_t> &r = rang->baum;
    for (Kategorieknoten &knoten : a.baum) {
        if (knoten.programme.size() >= ZaehlenAb)
            nachRangZaehlen(knoten.programme, a.satzNamen, r, rang->baumAnzahl, puffer, schluessel);
        else
            std::sort(knoten.programme.begin(), knoten.programme.end(),
                      [&](const Programmknoten &x, const Programmknoten &y) {
                          const std::uint32_t rx = r[a.satzNamen[x.index]], ry = r[a.satzNamen[y.index]];
                          return rx != ry ? rx < ry : x.index < y.index;
                      });
    }
}

void AnsichtsAufbau::knotenOrdnen()
{
    const Kollation &k = Kollation::deutsch();
    Ansicht &a = *m_ansicht;
    QString puffer;
    const std::vector<QStringView> kategorien = a.kategorien.alleTexte(puffer);
    std::sort(a.baum.begin(), a.baum.end(), [&](const Kategorieknoten &x, const Kategorieknoten &y) {
        return k.baumKleiner(kategorien[x.kategorie], kategorien[y.kategorie]);
    });
    a.knotenZeilenZaehlen();
}
