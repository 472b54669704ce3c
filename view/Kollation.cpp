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

// A text in the search for its rank: which text it is, and `ort`. While the text's group is
// sorted, `ort` is where its bytes lie in the group's copy of them (see Gruppentexte); once the
// group is in order, the marks below. Eight bytes: sorting millions of them moves half as much
// memory as a pointer and a length would. The collator gets the text decoded only when it is
// asked.
struct Eintrag {
    std::uint32_t ort;
    std::uint32_t id;
};

// The marks a text of a known group gets once its group is in order: whether it begins a list
// rank of its own and a tree rank of its own, against the text before it in the group. A text
// of the rest (a first character of no known class) is marked as such from the start and
// compared with its neighbours only when all are merged.
constexpr std::uint32_t NeuerListenrang = 1;
constexpr std::uint32_t NeuerBaumrang = 2;
constexpr std::uint32_t ImRest = 4;

// The texts of the entries, in the name table: for the rest, which meets texts of every group.
class Namenstexte {
public:
    explicit Namenstexte(const Namensverzeichnis &texte) : m_texte(texte) {}
    std::string_view operator()(const Eintrag &e) const { return m_texte.bytes(e.id); }

private:
    const Namensverzeichnis &m_texte;
};

// The texts of one group's entries, copied next to each other while the group is put in order,
// so that sorting it stays within a small piece of memory: each text's bytes lie at its `ort`
// in one block, behind a byte that holds their number (a record's field holds at most 255).
class Gruppentexte {
public:
    explicit Gruppentexte(const char *block) : m_block(block) {}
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
    const auto &texte = kleiner.texte();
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
template <typename Texte>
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

// The texts' entries by the group of their first character, the groups in their order, and
// within a group by id.
struct Ablage {
    explicit Ablage(Speichervorrat *vorrat) : eintraege(GrosseSeiten<Eintrag>(vorrat)) {}

    Eintraege eintraege;
    Gruppengrenzen gruppenEnde{};               // where each group begins; the last, where the texts end
    std::array<std::size_t, Klassen> zeichen{}; // the bytes of each group's copy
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

// Puts the entries of the texts [von, bis) in their groups' places, behind those counted in
// `davor`.
void gruppenAblegen(std::uint32_t von, std::uint32_t bis, const std::uint8_t *ersteGruppe, const Gruppenzahl *davor,
                    Ablage &ablage)
{
    std::array<std::size_t, Klassen> platz;
    for (std::size_t g = 0; g < Klassen; ++g)
        platz[g] = ablage.gruppenEnde[g] + (davor ? davor->texte[g + 1] : 0);
    for (std::uint32_t i = von; i < bis; ++i) {
        const std::uint8_t g = ersteGruppe[i];
        ablage.eintraege[platz[g]++] = {g == Klassen - 1 ? ImRest : 0, i};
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
    for (std::size_t g = 0; g <= Klassen; ++g) {
        ablage.gruppenEnde[g] = zahl[0].texte[g] + zahl[1].texte[g];
        if (g > 0)
            ablage.zeichen[g - 1] = zahl[0].zeichen[g] + zahl[1].zeichen[g];
    }
    std::partial_sum(ablage.gruppenEnde.begin(), ablage.gruppenEnde.end(), ablage.gruppenEnde.begin());
    ablage.eintraege.resize(n);
    if (zwei)
        Doppellauf::zugleich([&] { gruppenAblegen(0, haelfte, ersteGruppe.data(), nullptr, ablage); },
                             [&] { gruppenAblegen(haelfte, alle, ersteGruppe.data(), &zahl[0], ablage); });
    else
        gruppenAblegen(0, alle, ersteGruppe.data(), nullptr, ablage);
}

bool listeGleich(std::string_view a, std::string_view b, const Kollation &kollation)
{
    return nachKlassen(a, b) == 0 && kollation.listeVergleich(Dekodiert(a).text(), Dekodiert(b).text()) == 0;
}

template <typename Texte>
bool baumKleiner(const Texte &texte, const Eintrag &a, const Eintrag &b, const Kollation &kollation)
{
    return kollation.baumKleiner(Dekodiert(texte(a)).text(), Dekodiert(texte(b)).text());
}

template <typename Texte>
bool baumGleich(const Texte &texte, const Eintrag &a, const Eintrag &b, const Kollation &kollation)
{
    return kollation.baumVergleich(Dekodiert(texte(a)).text(), Dekodiert(texte(b)).text()) == 0;
}

// Copies the texts of the entries [anfang, ende) into `block`, each behind its length, and
// notes where in the entries.
void gruppeKopieren(const Namensverzeichnis &texte, Eintrag *anfang, Eintrag *ende, char *block)
{
    std::uint32_t ort = 0;
    for (Eintrag *e = anfang; e < ende; ++e) {
        const std::string_view roh = texte.bytes(e->id);
        block[ort] = static_cast<char>(roh.size());
        std::copy(roh.begin(), roh.end(), block + ort + 1);
        e->ort = ort + 1;
        ort += static_cast<std::uint32_t>(1 + roh.size());
    }
}

// A known group in order, through a copy of its texts in `block`: sorted in the list's order
// from the second character on, each run of texts the list holds equal then in the tree's
// order, and each text marked against the one before it. A run's marks are set from its end,
// once the next run's beginning is found: each comparison still finds both texts in the copy.
void gruppeOrdnen(const Namensverzeichnis &texte, Eintrag *anfang, Eintrag *ende, Eintrag *puffer, char *block,
                  const Kollation &kollation)
{
    gruppeKopieren(texte, anfang, ende, block);
    const Gruppentexte kopie(block);
    gruppenweiseSortieren(anfang, ende, 1, puffer, ListenVergleich<Gruppentexte>(kopie, kollation));
    for (Eintrag *lauf = anfang; lauf < ende;) {
        Eintrag *laufEnde = lauf + 1;
        while (laufEnde < ende && listeGleich(kopie(laufEnde[-1]), kopie(*laufEnde), kollation))
            ++laufEnde;
        if (laufEnde - lauf > 1)
            std::stable_sort(lauf, laufEnde,
                             [&](const Eintrag &a, const Eintrag &b) { return baumKleiner(kopie, a, b, kollation); });
        for (Eintrag *i = laufEnde - 1; i > lauf; --i)
            i->ort = baumGleich(kopie, i[-1], *i, kollation) ? 0 : NeuerBaumrang;
        lauf->ort = NeuerListenrang | NeuerBaumrang;
        lauf = laufEnde;
    }
}

// The known groups [von, bis), each put in order by itself in `block`, room for the largest.
void gruppenOrdnen(const Namensverzeichnis &texte, Ablage &ablage, std::size_t von, std::size_t bis, Eintrag *puffer,
                   char *block, const Kollation &kollation)
{
    Eintrag *const e = ablage.eintraege.data();
    for (std::size_t g = von; g < bis; ++g)
        gruppeOrdnen(texte, e + ablage.gruppenEnde[g], e + ablage.gruppenEnde[g + 1], puffer + ablage.gruppenEnde[g],
                     block, kollation);
}

using Block = std::vector<char, GrosseSeiten<char>>;

// Room for the largest copy of the groups [von, bis).
Block blockFuer(const Ablage &ablage, std::size_t von, std::size_t bis, Speichervorrat *vorrat)
{
    std::size_t groesste = 0;
    for (std::size_t g = von; g < bis; ++g)
        groesste = std::max(groesste, ablage.zeichen[g]);
    if (groesste > UINT32_MAX)
        throw std::length_error("a group's texts beyond 4 GiB");
    return Block(groesste, GrosseSeiten<char>(vorrat));
}

// The known groups in four runs of about a quarter of the texts each, three of them on threads
// of their own, each with the collators of its thread and a block of its own. The blocks are
// made here: memory a short-lived thread takes would stay with that thread.
void vierfaedigOrdnen(const Namensverzeichnis &texte, Ablage &ablage, Eintrag *puffer, Speichervorrat *vorrat)
{
    const std::size_t n = ablage.eintraege.size();
    std::array<std::size_t, 5> grenze{0, 0, 0, 0, Klassen - 1};
    for (std::size_t v = 1; v < 4; ++v) {
        grenze[v] = grenze[v - 1];
        while (grenze[v] + 1 < Klassen - 1 && ablage.gruppenEnde[grenze[v] + 1] < n * v / 4)
            ++grenze[v];
    }
    std::array<Block, 4> block{
        blockFuer(ablage, grenze[0], grenze[1], vorrat), blockFuer(ablage, grenze[1], grenze[2], vorrat),
        blockFuer(ablage, grenze[2], grenze[3], vorrat), blockFuer(ablage, grenze[3], grenze[4], vorrat)};
    // Each run takes the collators of the thread it runs on, asked for there.
    const auto viertel = [&](std::size_t v) {
        return [&texte, &ablage, &grenze, &block, puffer, v] {
            gruppenOrdnen(texte, ablage, grenze[v], grenze[v + 1], puffer, block[v].data(), Kollation::deutsch());
        };
    };
    Doppellauf::zugleich([&] { Doppellauf::zugleich(viertel(0), viertel(1)); },
                         [&] { Doppellauf::zugleich(viertel(2), viertel(3)); });
}

// All texts in the list's order, runs the list holds equal in the tree's order as far as the
// marks tell: what gruppenweiseSortieren does at the first character, its groups already in
// place, each known group by itself (with `zwei` on four threads), then the rest merged in,
// with `kollation`.
Eintraege listenordnung(const Namensverzeichnis &texte, bool zwei, const Kollation &kollation, Speichervorrat *vorrat)
{
    Ablage ablage(vorrat);
    ablegen(texte, zwei, ablage);
    Eintraege puffer(ablage.eintraege.size(), GrosseSeiten<Eintrag>(vorrat));
    if (zwei) {
        vierfaedigOrdnen(texte, ablage, puffer.data(), vorrat);
    } else {
        Block block = blockFuer(ablage, 0, Klassen - 1, vorrat);
        gruppenOrdnen(texte, ablage, 0, Klassen - 1, puffer.data(), block.data(), kollation);
    }
    Eintrag *const anfang = ablage.eintraege.data();
    Eintrag *const ende = anfang + ablage.eintraege.size();
    Eintrag *const rest = anfang + ablage.gruppenEnde[Klassen - 1];
    if (rest != ende) {
        const ListenVergleich<Namenstexte> vergleich(Namenstexte(texte), kollation);
        std::stable_sort(rest, ende, vergleich);
        einmischen(anfang, rest, ende, puffer.data(), vergleich);
    }
    return std::move(ablage.eintraege);
}

// Whether the list holds entry i equal to the one before it: as its group's marks tell, where
// both are of one group; by their texts where one of them is of the rest.
bool gleichDemVorigen(const Eintraege &sortiert, std::size_t i, const Namenstexte &texte, const Kollation &kollation)
{
    if (((sortiert[i - 1].ort | sortiert[i].ort) & ImRest) == 0)
        return (sortiert[i].ort & NeuerListenrang) == 0;
    return listeGleich(texte(sortiert[i - 1]), texte(sortiert[i]), kollation);
}

// Gives a run of texts the list holds equal its ranks: one list rank for all of them, a tree
// rank for each text the tree tells apart from the one before. A run that holds a text of the
// rest is put in the tree's order here, by its texts; any other is in it already, and marked.
void laufEinordnen(Eintrag *anfang, Eintrag *ende, bool mitRest, const Namenstexte &texte, const Kollation &kollation,
                   Kollation::Raenge &r)
{
    if (mitRest)
        std::stable_sort(anfang, ende,
                         [&](const Eintrag &a, const Eintrag &b) { return baumKleiner(texte, a, b, kollation); });
    for (Eintrag *i = anfang; i < ende; ++i) {
        if (i > anfang && (mitRest ? !baumGleich(texte, i[-1], *i, kollation) : (i->ort & NeuerBaumrang) != 0))
            ++r.baumAnzahl;
        r.liste[i->id] = r.listenAnzahl;
        r.baum[i->id] = r.baumAnzahl;
    }
    r.vertreter.push_back(anfang->id);
    ++r.listenAnzahl;
    ++r.baumAnzahl;
}

// Runs of texts the list holds equal share a list rank; within a run, the tree's order.
Kollation::Raenge raengeVergeben(Eintraege &sortiert, const Namenstexte &texte, const Kollation &kollation,
                                 Speichervorrat *vorrat)
{
    const std::size_t n = sortiert.size();
    Kollation::Raenge r{GrossesFeld<std::uint32_t>(GrosseSeiten<std::uint32_t>(vorrat)), 0,
                        GrossesFeld<std::uint32_t>(n, GrosseSeiten<std::uint32_t>(vorrat)), 0,
                        GrossesFeld<std::uint32_t>(GrosseSeiten<std::uint32_t>(vorrat))};
    // The view keeps the list ranks and a name per rank: room ahead for the names that join it
    // in place.
    r.liste.reserve(Ansicht::mitVorlauf(n));
    r.liste.resize(n);
    r.vertreter.reserve(Ansicht::mitVorlauf(n));
    for (std::size_t anfang = 0, ende = 0; anfang < n; anfang = ende) {
        bool mitRest = (sortiert[anfang].ort & ImRest) != 0;
        for (ende = anfang + 1; ende < n && gleichDemVorigen(sortiert, ende, texte, kollation); ++ende)
            mitRest = mitRest || (sortiert[ende].ort & ImRest) != 0;
        laufEinordnen(sortiert.data() + anfang, sortiert.data() + ende, mitRest, texte, kollation, r);
    }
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
    Eintraege sortiert = listenordnung(texte, zwei, *this, vorrat);
    return raengeVergeben(sortiert, Namenstexte(texte), *this, vorrat);
}
