#include "view/Kollation.h"

#include "store/Doppellauf.h"
#include "store/Zeichensatz.h"
#include "view/Ansicht.h"
#include "view/GrosseSeiten.h"
#include "view/Namensverzeichnis.h"

#include <QLocale>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>

Kollation::Kollation()
    : m_ohneGrossKlein(QLocale(QLocale::German, QLocale::Germany)),
      m_mitGrossKlein(QLocale(QLocale::German, QLocale::Germany))
{
    m_ohneGrossKlein.setCaseSensitivity(Qt::CaseInsensitive);
    m_mitGrossKlein.setCaseSensitivity(Qt::CaseSensitive);
    // A collator sets itself up at its first comparison: here, where it is made, not in a sort.
    m_ohneGrossKlein.compare(u"a", u"b");
    m_mitGrossKlein.compare(u"a", u"b");
}

// One per thread: a collator promises to be used by one thread at a time, not by several at once.
const Kollation &Kollation::deutsch()
{
    thread_local const Kollation k;
    return k;
}

bool Kollation::listeKleiner(QStringView a, QStringView b) const
{
    return m_ohneGrossKlein.compare(a, b) < 0;
}

bool Kollation::baumKleiner(QStringView a, QStringView b) const
{
    return m_mitGrossKlein.compare(a, b) < 0;
}

int Kollation::listeVergleich(QStringView a, QStringView b) const
{
    return m_ohneGrossKlein.compare(a, b);
}

int Kollation::baumVergleich(QStringView a, QStringView b) const
{
    return m_mitGrossKlein.compare(a, b);
}

int Kollation::namenBaumVergleich(QStringView a, QStringView b) const
{
    const int liste = listeVergleich(a, b);
    return liste != 0 ? liste : baumVergleich(a, b);
}

namespace {

// A text in the search for its rank: which text it is, and in `ort` where its file bytes lie
// in the ranking's copy of them (see Ablage), once its run is in order its marks instead (see
// laeufeMarkieren). Eight bytes: sorting millions of them moves half as much memory as a
// pointer and a length would. The collator gets the text decoded only when it is asked.
struct Eintrag {
    std::uint32_t ort;
    std::uint32_t id;
};

// The texts of the entries: each text's bytes lie at its `ort` in one block, behind a byte that
// holds their number (a record's field holds at most 255).
class Texte {
public:
    explicit Texte(const char *block) : m_block(block) {}
    std::string_view operator()(const Eintrag &e) const
    {
        const char *text = m_block + e.ort;
        return {text, static_cast<unsigned char>(text[-1])};
    }

private:
    const char *m_block;
};

// A text decoded for the collator, on the stack for any name a record can hold.
class Dekodiert {
public:
    explicit Dekodiert(std::string_view roh) : m_zeichen(static_cast<qsizetype>(roh.size()))
    {
        Zeichensatz::dekodierenNach(roh, m_zeichen.data());
    }
    QStringView text() const { return QStringView(m_zeichen.data(), m_zeichen.size()); }

private:
    QVarLengthArray<QChar, 64> m_zeichen;
};

// The collation weighs the base letters of the whole text before anything else, blanks, digits
// and letters each with a weight of their own, in this order. A blank, a digit or a Latin
// letter, accented or not, stands for exactly one weight; so among texts that begin with such
// characters, the first of them that differ, compared by their class alone, decide the order.
// Class 1 is the blank, 2 to 11 are the digits, 12 to 37 the letters a to z; 0 is any other
// character (signs, letters of their own such as ß, Ø or Æ), and a text with a 0 in the place
// looked at has to be compared with all the others.
constexpr int Klassen = 38;

const std::array<std::uint8_t, 0x180> KlassenTabelle = [] {
    std::array<std::uint8_t, 0x180> k{};
    for (std::size_t i = 0; i < k.size(); ++i) {
        const auto z = static_cast<char16_t>(i);
        QChar basis(z);
        if (basis.decompositionTag() == QChar::Canonical)
            basis = basis.decomposition().at(0);
        const char16_t b = basis.unicode();
        if (z == u' ')
            k[z] = 1;
        else if (b >= u'0' && b <= u'9')
            k[z] = static_cast<std::uint8_t>(2 + (b - u'0'));
        else if (b >= u'a' && b <= u'z')
            k[z] = static_cast<std::uint8_t>(12 + (b - u'a'));
        else if (b >= u'A' && b <= u'Z')
            k[z] = static_cast<std::uint8_t>(12 + (b - u'A'));
    }
    return k;
}();

// The class of each byte a file can hold, through the character it stands for.
const std::array<std::uint8_t, 256> ByteKlassen = [] {
    std::array<std::uint8_t, 256> k{};
    for (int b = 0; b < 256; ++b) {
        const char16_t z = Zeichensatz::zeichen(static_cast<unsigned char>(b)).unicode();
        k[static_cast<std::size_t>(b)] = z < KlassenTabelle.size() ? KlassenTabelle[z] : 0;
    }
    return k;
}();

inline int zeichenKlasse(char byte)
{
    return ByteKlassen[static_cast<unsigned char>(byte)];
}

// Where a class's texts go within a range: the known classes in their order, class 0 last.
std::size_t gruppe(std::string_view text, std::size_t stelle)
{
    const int k = stelle < text.size() ? zeichenKlasse(text[stelle]) : 0;
    return k == 0 ? Klassen - 1 : static_cast<std::size_t>(k - 1);
}

// The order of two texts as far as their classes decide it. Up to their first difference the
// texts are the same characters and so the same weights; from there on, as long as both have
// known classes, the first class that differs decides, and a text that ends where the other
// goes on with a known class comes first. Negative or positive then; 0 when only the collator
// can tell (an unknown class on the way, or the same classes to the end).
int nachKlassen(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + n, b.begin()).first - a.begin());
    for (; i < n; ++i) {
        const int ka = zeichenKlasse(a[i]);
        const int kb = zeichenKlasse(b[i]);
        if (ka == 0 || kb == 0)
            return 0;
        if (ka != kb)
            return ka < kb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    if (a.size() > b.size())
        return zeichenKlasse(a[n]) == 0 ? 0 : 1;
    return zeichenKlasse(b[n]) == 0 ? 0 : -1;
}

// The first place in [von, bis) whose text the list does not order before `text`, sought from
// `von` in growing steps: merging m texts into n costs about m log(n / m) comparisons.
template <typename Kleiner>
Eintrag *erstesNichtVor(Eintrag *von, Eintrag *bis, const Eintrag &text, Kleiner kleiner)
{
    if (von == bis || !kleiner(*von, text))
        return von;
    const auto n = static_cast<std::size_t>(bis - von);
    std::size_t vor = 0; // von[vor] comes before `text`
    std::size_t schritt = 1;
    while (vor + schritt < n && kleiner(von[vor + schritt], text)) {
        vor += schritt;
        schritt *= 2;
    }
    return std::partition_point(von + vor + 1, von + std::min(vor + schritt, n),
                                [&](const Eintrag &x) { return kleiner(x, text); });
}

// Merges the sorted texts [rest, ende) into the sorted texts [anfang, rest), through `puffer`.
template <typename Kleiner>
void einmischen(Eintrag *anfang, Eintrag *rest, Eintrag *ende, Eintrag *puffer, Kleiner kleiner)
{
    Eintrag *aus = puffer;
    Eintrag *k = anfang;
    for (const Eintrag *u = rest; u < ende; ++u) {
        Eintrag *const bis = erstesNichtVor(k, rest, *u, kleiner);
        aus = std::copy(k, bis, aus);
        k = bis;
        *aus++ = *u;
    }
    aus = std::copy(k, rest, aus);
    std::copy(puffer, aus, anfang);
}

constexpr std::size_t KleinsteGruppe = 16; // below, sorting outright is cheaper than grouping

// Stable, and without the buffer std::stable_sort would ask for: for the many small groups.
template <typename Kleiner>
void einfuegendSortieren(Eintrag *anfang, Eintrag *ende, Kleiner kleiner)
{
    if (ende - anfang < 2)
        return; // also for no entries at all, where `anfang` may be null
    for (Eintrag *i = anfang + 1; i < ende; ++i) {
        const Eintrag e = *i;
        Eintrag *j = i;
        for (; j > anfang && kleiner(e, j[-1]); --j)
            *j = j[-1];
        *j = e;
    }
}

// Sorts by groups of the character at `stelle`: each known group in itself, one after the
// other, the rest merged in. Few comparisons, and each within a small piece of memory.
template <typename Kleiner>
void gruppenweiseSortieren(Eintrag *anfang, Eintrag *ende, std::size_t stelle, Eintrag *puffer, Kleiner kleiner)
{
    const Texte &texte = kleiner.texte();
    const auto n = static_cast<std::size_t>(ende - anfang);
    if (n < KleinsteGruppe) {
        einfuegendSortieren(anfang, ende, kleiner);
        return;
    }
    std::array<std::size_t, Klassen + 1> grenze{};
    for (const Eintrag *e = anfang; e < ende; ++e)
        ++grenze[gruppe(texte(*e), stelle) + 1];
    std::partial_sum(grenze.begin(), grenze.end(), grenze.begin());
    std::array<std::size_t, Klassen> platz;
    std::copy(grenze.begin(), grenze.end() - 1, platz.begin());
    for (const Eintrag *e = anfang; e < ende; ++e)
        puffer[platz[gruppe(texte(*e), stelle)]++] = *e;
    std::copy(puffer, puffer + n, anfang);

    for (std::size_t g = 0; g + 1 < Klassen; ++g)
        gruppenweiseSortieren(anfang + grenze[g], anfang + grenze[g + 1], stelle + 1, puffer, kleiner);
    Eintrag *const rest = anfang + grenze[Klassen - 1];
    if (rest == ende)
        return;
    std::stable_sort(rest, ende, kleiner);
    einmischen(anfang, rest, ende, puffer, kleiner);
}

// The list's order of two entries: by their classes where they tell, else by the collator of
// `kollation`, which no other thread uses meanwhile.
class ListenVergleich {
public:
    ListenVergleich(const Texte &texte, const Kollation &kollation) : m_texte(texte), m_kollation(kollation) {}
    bool operator()(const Eintrag &a, const Eintrag &b) const
    {
        const std::string_view x = m_texte(a);
        const std::string_view y = m_texte(b);
        const int klassen = nachKlassen(x, y);
        return klassen != 0 ? klassen < 0 : m_kollation.listeKleiner(Dekodiert(x).text(), Dekodiert(y).text());
    }
    const Texte &texte() const { return m_texte; }

private:
    Texte m_texte;
    const Kollation &m_kollation;
};

using Eintraege = std::vector<Eintrag, GrosseSeiten<Eintrag>>;
using Gruppengrenzen = std::array<std::size_t, Klassen + 1>;

// The texts laid out by the group of their first character, the groups in their order, and
// within a group by id: their bytes next to each other, each behind its length, so that sorting
// a group stays within a small piece of memory.
struct Ablage {
    explicit Ablage(Speichervorrat *vorrat)
        : zeichen(GrosseSeiten<char>(vorrat)), eintraege(GrosseSeiten<Eintrag>(vorrat))
    {
    }
    Texte texte() const { return Texte(zeichen.data()); }

    std::vector<char, GrosseSeiten<char>> zeichen;
    Eintraege eintraege;
    Gruppengrenzen gruppenEnde{}; // where each group begins; the last, where the texts end
};

// The texts and their bytes of each group in a piece of the ids, group g's at g + 1.
struct Gruppenzahl {
    Gruppengrenzen texte{};
    Gruppengrenzen zeichen{};
};

// Counts the texts [von, bis) into their groups and notes each one's group.
void gruppenZaehlen(const Namensverzeichnis &texte, std::uint32_t von, std::uint32_t bis, std::uint8_t *ersteGruppe,
                    Gruppenzahl &zahl)
{
    for (std::uint32_t i = von; i < bis; ++i) {
        const std::string_view roh = texte.bytes(i);
        if (roh.size() > UINT8_MAX)
            throw std::length_error("text longer than a record's field");
        ersteGruppe[i] = static_cast<std::uint8_t>(gruppe(roh, 0));
        ++zahl.texte[ersteGruppe[i] + 1];
        zahl.zeichen[ersteGruppe[i] + 1] += 1 + roh.size();
    }
}

// Copies the texts [von, bis) to their groups' places, behind those counted in `davor`.
void gruppenAblegen(const Namensverzeichnis &texte, std::uint32_t von, std::uint32_t bis,
                    const std::uint8_t *ersteGruppe, const Gruppenzahl *davor, const Gruppengrenzen &zeichenEnde,
                    Ablage &ablage)
{
    std::array<std::size_t, Klassen> platz, zeichenPlatz;
    for (std::size_t g = 0; g < Klassen; ++g) {
        platz[g] = ablage.gruppenEnde[g] + (davor ? davor->texte[g + 1] : 0);
        zeichenPlatz[g] = zeichenEnde[g] + (davor ? davor->zeichen[g + 1] : 0);
    }
    for (std::uint32_t i = von; i < bis; ++i) {
        const std::string_view roh = texte.bytes(i);
        std::size_t &ort = zeichenPlatz[ersteGruppe[i]];
        ablage.zeichen[ort] = static_cast<char>(roh.size());
        std::copy(roh.begin(), roh.end(), ablage.zeichen.begin() + static_cast<std::ptrdiff_t>(ort + 1));
        ablage.eintraege[platz[ersteGruppe[i]]++] = {static_cast<std::uint32_t>(ort + 1), i};
        ort += 1 + roh.size();
    }
}

// With `zwei`, each half of the ids on a thread of its own; within a group the first half's
// texts come first, so the texts keep their id order.
void ablegen(const Namensverzeichnis &texte, bool zwei, Ablage &ablage)
{
    const std::size_t n = texte.anzahl();
    const auto alle = static_cast<std::uint32_t>(n);
    const std::uint32_t haelfte = zwei ? static_cast<std::uint32_t>(n / 2) : alle;
    std::vector<std::uint8_t> ersteGruppe(n);
    std::array<Gruppenzahl, 2> zahl{};
    if (zwei)
        Doppellauf::zugleich([&] { gruppenZaehlen(texte, 0, haelfte, ersteGruppe.data(), zahl[0]); },
                             [&] { gruppenZaehlen(texte, haelfte, alle, ersteGruppe.data(), zahl[1]); });
    else
        gruppenZaehlen(texte, 0, alle, ersteGruppe.data(), zahl[0]);

    Gruppengrenzen zeichenEnde{};
    for (std::size_t g = 0; g <= Klassen; ++g) {
        ablage.gruppenEnde[g] = zahl[0].texte[g] + zahl[1].texte[g];
        zeichenEnde[g] = zahl[0].zeichen[g] + zahl[1].zeichen[g];
    }
    std::partial_sum(ablage.gruppenEnde.begin(), ablage.gruppenEnde.end(), ablage.gruppenEnde.begin());
    std::partial_sum(zeichenEnde.begin(), zeichenEnde.end(), zeichenEnde.begin());
    if (zeichenEnde[Klassen] > UINT32_MAX)
        throw std::length_error("texts beyond 4 GiB");
    ablage.zeichen.resize(zeichenEnde[Klassen]);
    ablage.eintraege.resize(n);
    if (zwei)
        Doppellauf::zugleich(
            [&] { gruppenAblegen(texte, 0, haelfte, ersteGruppe.data(), nullptr, zeichenEnde, ablage); },
            [&] { gruppenAblegen(texte, haelfte, alle, ersteGruppe.data(), &zahl[0], zeichenEnde, ablage); });
    else
        gruppenAblegen(texte, 0, alle, ersteGruppe.data(), nullptr, zeichenEnde, ablage);
}

// The known groups [von, bis), each sorted by itself from the second character on.
void gruppenSortieren(Ablage &ablage, std::size_t von, std::size_t bis, Eintrag *puffer, const Kollation &kollation)
{
    Eintrag *const e = ablage.eintraege.data();
    for (std::size_t g = von; g < bis; ++g)
        gruppenweiseSortieren(e + ablage.gruppenEnde[g], e + ablage.gruppenEnde[g + 1], 1,
                              puffer + ablage.gruppenEnde[g], ListenVergleich(ablage.texte(), kollation));
}

// What gruppenweiseSortieren does at the first character, its groups already in place: the
// known groups each sorted by itself, in four runs of about a quarter of the texts each, three
// of them on threads of their own, each with the collators of its thread; then the rest merged
// in, with `kollation`.
void vierfaedigSortieren(Ablage &ablage, Eintrag *puffer, const Kollation &kollation)
{
    const std::size_t n = ablage.eintraege.size();
    std::array<std::size_t, 5> grenze{0, 0, 0, 0, Klassen - 1};
    for (std::size_t v = 1; v < 4; ++v) {
        grenze[v] = grenze[v - 1];
        while (grenze[v] + 1 < Klassen - 1 && ablage.gruppenEnde[grenze[v] + 1] < n * v / 4)
            ++grenze[v];
    }
    // Each run takes the collators of the thread it runs on, asked for there.
    const auto viertel = [&](std::size_t v) {
        return [&ablage, &grenze, puffer, v] {
            gruppenSortieren(ablage, grenze[v], grenze[v + 1], puffer, Kollation::deutsch());
        };
    };
    Doppellauf::zugleich([&] { Doppellauf::zugleich(viertel(0), viertel(1)); },
                         [&] { Doppellauf::zugleich(viertel(2), viertel(3)); });
    Eintrag *const anfang = ablage.eintraege.data();
    Eintrag *const rest = anfang + ablage.gruppenEnde[Klassen - 1];
    if (rest == anfang + n)
        return;
    const ListenVergleich vergleich(ablage.texte(), kollation);
    std::stable_sort(rest, anfang + n, vergleich);
    einmischen(anfang, rest, anfang + n, puffer, vergleich);
}

void listenordnungSortieren(Ablage &ablage, bool zwei, const Kollation &kollation, Speichervorrat *vorrat)
{
    Eintraege puffer(ablage.eintraege.size(), GrosseSeiten<Eintrag>(vorrat));
    if (zwei)
        vierfaedigSortieren(ablage, puffer.data(), kollation);
    else
        gruppenweiseSortieren(ablage.eintraege.data(), ablage.eintraege.data() + ablage.eintraege.size(), 0,
                              puffer.data(), ListenVergleich(ablage.texte(), kollation));
}

bool listeGleich(std::string_view a, std::string_view b, const Kollation &kollation)
{
    return nachKlassen(a, b) == 0 && kollation.listeVergleich(Dekodiert(a).text(), Dekodiert(b).text()) == 0;
}

// What a piece of the sorted texts tells of itself once its runs are marked: how many list and
// tree ranks it holds.
struct Stueckzahl {
    std::uint32_t listen = 0;
    std::uint32_t baum = 0;
};

// Marks in `ort`, once a text's run is in order, where a list or a tree rank begins.
constexpr std::uint32_t NeuerListenrang = 1;
constexpr std::uint32_t NeuerBaumrang = 2;

// Puts each run of texts the list holds equal within [anfang, ende) in the tree's order, and
// marks each text against the one before it: a run's first begins a list rank and a tree rank,
// any other a tree rank where the tree tells it apart. A run is marked once the next one's
// beginning is found, from its end: so each comparison still finds both texts by their `ort`.
Stueckzahl laeufeMarkieren(Eintrag *anfang, Eintrag *ende, const Texte &texte, const Kollation &kollation)
{
    const auto baumVergleich = [&](const Eintrag &a, const Eintrag &b) {
        return kollation.baumVergleich(Dekodiert(texte(a)).text(), Dekodiert(texte(b)).text());
    };
    Stueckzahl zahl;
    for (Eintrag *lauf = anfang; lauf < ende;) {
        Eintrag *laufEnde = lauf + 1;
        while (laufEnde < ende && listeGleich(texte(laufEnde[-1]), texte(*laufEnde), kollation))
            ++laufEnde;
        if (laufEnde - lauf > 1)
            std::stable_sort(lauf, laufEnde,
                             [&](const Eintrag &a, const Eintrag &b) { return baumVergleich(a, b) < 0; });
        for (Eintrag *i = laufEnde - 1; i > lauf; --i) {
            const bool neu = baumVergleich(i[-1], *i) != 0;
            i->ort = neu ? NeuerBaumrang : 0;
            zahl.baum += neu ? 1 : 0;
        }
        lauf->ort = NeuerListenrang | NeuerBaumrang;
        ++zahl.listen;
        ++zahl.baum;
        lauf = laufEnde;
    }
    return zahl;
}

// Gives the marked texts [anfang, ende) their ranks, the first list and tree ranks after
// `listenVor` and `baumVor` ranks of the pieces before; and each list rank its first text.
void raengeSchreiben(const Eintrag *anfang, const Eintrag *ende, std::uint32_t listenVor, std::uint32_t baumVor,
                     Kollation::Raenge &r)
{
    // The first text begins both ranks: the counts start one below.
    std::uint32_t liste = listenVor - 1;
    std::uint32_t baum = baumVor - 1;
    for (const Eintrag *e = anfang; e < ende; ++e) {
        if ((e->ort & NeuerListenrang) != 0)
            r.vertreter[++liste] = e->id;
        if ((e->ort & NeuerBaumrang) != 0)
            ++baum;
        r.liste[e->id] = liste;
        r.baum[e->id] = baum;
    }
}

// Where the sorted texts are cut into `Stuecke` pieces: near equal parts, each cut moved on to
// where a run of texts the list holds equal begins.
template <std::size_t Stuecke>
std::array<std::size_t, Stuecke + 1> laufgrenzen(const Eintraege &sortiert, const Texte &texte,
                                                 const Kollation &kollation)
{
    const std::size_t n = sortiert.size();
    std::array<std::size_t, Stuecke + 1> grenze{};
    grenze[Stuecke] = n;
    for (std::size_t s = 1; s < Stuecke; ++s) {
        std::size_t g = std::max(n * s / Stuecke, grenze[s - 1]);
        while (g > 0 && g < n && listeGleich(texte(sortiert[g - 1]), texte(sortiert[g]), kollation))
            ++g;
        grenze[s] = g;
    }
    return grenze;
}

// Runs of texts the list holds equal share a list rank; within a run, the tree's order. With
// `zwei`, in four pieces at once, each with the collators of its thread: first every piece
// marks its runs and counts its ranks, then each writes its ranks after those of the pieces
// before it. All room is made here, on the calling thread.
Kollation::Raenge raengeVergeben(Ablage &ablage, bool zwei, const Kollation &kollation, Speichervorrat *vorrat)
{
    Eintraege &sortiert = ablage.eintraege;
    const Texte texte = ablage.texte();
    const std::size_t n = sortiert.size();
    Kollation::Raenge r{GrossesFeld<std::uint32_t>(GrosseSeiten<std::uint32_t>(vorrat)), 0,
                        GrossesFeld<std::uint32_t>(n, GrosseSeiten<std::uint32_t>(vorrat)), 0,
                        GrossesFeld<std::uint32_t>(GrosseSeiten<std::uint32_t>(vorrat))};
    // The view keeps the list ranks and a name per rank: room ahead for the names that join it
    // in place.
    r.liste.reserve(Ansicht::mitVorlauf(n));
    r.liste.resize(n);
    r.vertreter.reserve(Ansicht::mitVorlauf(n));
    Eintrag *const e = sortiert.data();
    // Without `zwei`, one piece holds all texts, on this thread and with `kollation`.
    const std::array<std::size_t, 5> grenze
        = zwei ? laufgrenzen<4>(sortiert, texte, kollation) : std::array<std::size_t, 5>{0, n, n, n, n};
    const auto vierfach = [&](auto tun) {
        if (!zwei) {
            tun(0, kollation);
            return;
        }
        // Each piece takes the collators of the thread it runs on, asked for there.
        const auto stueck = [&tun](std::size_t s) { return [&tun, s] { tun(s, Kollation::deutsch()); }; };
        Doppellauf::zugleich([&] { Doppellauf::zugleich(stueck(0), stueck(1)); },
                             [&] { Doppellauf::zugleich(stueck(2), stueck(3)); });
    };
    std::array<Stueckzahl, 4> zahl{};
    vierfach([&](std::size_t s, const Kollation &k) {
        zahl[s] = laeufeMarkieren(e + grenze[s], e + grenze[s + 1], texte, k);
    });
    std::array<std::uint32_t, 5> listenVor{}, baumVor{};
    for (std::size_t s = 0; s < 4; ++s) {
        listenVor[s + 1] = listenVor[s] + zahl[s].listen;
        baumVor[s + 1] = baumVor[s] + zahl[s].baum;
    }
    r.listenAnzahl = listenVor[4];
    r.baumAnzahl = baumVor[4];
    r.vertreter.resize(r.listenAnzahl);
    vierfach([&](std::size_t s, const Kollation &) {
        raengeSchreiben(e + grenze[s], e + grenze[s + 1], listenVor[s], baumVor[s], r);
    });
    return r;
}

} // namespace

int Kollation::listeVergleichRoh(std::string_view a, std::string_view b) const
{
    if (a == b)
        return 0;
    if (const int klassen = nachKlassen(a, b); klassen != 0)
        return klassen;
    return m_ohneGrossKlein.compare(Dekodiert(a).text(), Dekodiert(b).text());
}

Kollation::Raenge Kollation::raenge(const Namensverzeichnis &texte, std::size_t zweiFaedenAb,
                                    Speichervorrat *vorrat) const
{
    const bool zwei = texte.anzahl() >= std::max<std::size_t>(zweiFaedenAb, 2);
    Ablage ablage(vorrat);
    ablegen(texte, zwei, ablage);
    listenordnungSortieren(ablage, zwei, *this, vorrat);
    return raengeVergeben(ablage, zwei, *this, vorrat);
}
