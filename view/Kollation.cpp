#include "view/Kollation.h"

#include "store/Zeichensatz.h"
#include "view/GrosseSeiten.h"
#include "view/Namensverzeichnis.h"

#include <QLocale>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <exception>
#include <numeric>
#include <thread>

Kollation::Kollation()
    : m_ohneGrossKlein(QLocale(QLocale::German, QLocale::Germany)),
      m_mitGrossKlein(QLocale(QLocale::German, QLocale::Germany))
{
    m_ohneGrossKlein.setCaseSensitivity(Qt::CaseInsensitive);
    m_mitGrossKlein.setCaseSensitivity(Qt::CaseSensitive);
    // A collator sets itself up at its first comparison: here, before two threads may compare.
    m_ohneGrossKlein.compare(u"a", u"b");
    m_mitGrossKlein.compare(u"a", u"b");
}

const Kollation &Kollation::deutsch()
{
    static const Kollation k;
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

int Kollation::namenBaumVergleich(QStringView a, QStringView b) const
{
    const int liste = listeVergleich(a, b);
    return liste != 0 ? liste : m_mitGrossKlein.compare(a, b);
}

namespace {

// A text's place in the search for its rank: where its file bytes lie and which text it is.
// The collator gets the text decoded only when it is asked.
struct Eintrag {
    const char *zeichen;
    std::uint32_t laenge;
    std::uint32_t id;
};

// A text decoded for the collator, on the stack for any name a record can hold.
class Dekodiert {
public:
    explicit Dekodiert(const Eintrag &e) : m_zeichen(static_cast<qsizetype>(e.laenge))
    {
        Zeichensatz::dekodierenNach(std::string_view(e.zeichen, e.laenge), m_zeichen.data());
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
std::size_t gruppe(const Eintrag &e, std::size_t stelle)
{
    const int k = stelle < e.laenge ? zeichenKlasse(e.zeichen[stelle]) : 0;
    return k == 0 ? Klassen - 1 : static_cast<std::size_t>(k - 1);
}

// The order of two texts as far as their classes decide it. Up to their first difference the
// texts are the same characters and so the same weights; from there on, as long as both have
// known classes, the first class that differs decides, and a text that ends where the other
// goes on with a known class comes first. Negative or positive then; 0 when only the collator
// can tell (an unknown class on the way, or the same classes to the end).
int nachKlassen(const Eintrag &a, const Eintrag &b)
{
    const std::size_t n = std::min(a.laenge, b.laenge);
    std::size_t i = static_cast<std::size_t>(std::mismatch(a.zeichen, a.zeichen + n, b.zeichen).first - a.zeichen);
    for (; i < n; ++i) {
        const int ka = zeichenKlasse(a.zeichen[i]);
        const int kb = zeichenKlasse(b.zeichen[i]);
        if (ka == 0 || kb == 0)
            return 0;
        if (ka != kb)
            return ka < kb ? -1 : 1;
    }
    if (a.laenge == b.laenge)
        return 0;
    if (a.laenge > b.laenge)
        return zeichenKlasse(a.zeichen[n]) == 0 ? 0 : 1;
    return zeichenKlasse(b.zeichen[n]) == 0 ? 0 : -1;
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
    const auto n = static_cast<std::size_t>(ende - anfang);
    if (n < KleinsteGruppe) {
        einfuegendSortieren(anfang, ende, kleiner);
        return;
    }
    std::array<std::size_t, Klassen + 1> grenze{};
    for (const Eintrag *e = anfang; e < ende; ++e)
        ++grenze[gruppe(*e, stelle) + 1];
    std::partial_sum(grenze.begin(), grenze.end(), grenze.begin());
    std::array<std::size_t, Klassen> platz;
    std::copy(grenze.begin(), grenze.end() - 1, platz.begin());
    for (const Eintrag *e = anfang; e < ende; ++e)
        puffer[platz[gruppe(*e, stelle)]++] = *e;
    std::copy(puffer, puffer + n, anfang);

    for (std::size_t g = 0; g + 1 < Klassen; ++g)
        gruppenweiseSortieren(anfang + grenze[g], anfang + grenze[g + 1], stelle + 1, puffer, kleiner);
    Eintrag *const rest = anfang + grenze[Klassen - 1];
    if (rest == ende)
        return;
    std::stable_sort(rest, ende, kleiner);
    einmischen(anfang, rest, ende, puffer, kleiner);
}

// Runs `dort` on a thread of its own and `hier` on this one; a failure of either is thrown
// once both have ended.
template <typename Dort, typename Hier>
void zugleich(Dort dort, Hier hier)
{
    std::exception_ptr fehler;
    std::thread faden([&] {
        try {
            dort();
        } catch (...) {
            fehler = std::current_exception();
        }
    });
    try {
        hier();
    } catch (...) {
        faden.join();
        throw;
    }
    faden.join();
    if (fehler)
        std::rethrow_exception(fehler);
}

} // namespace

int Kollation::listeVergleichRoh(std::string_view a, std::string_view b) const
{
    if (a == b)
        return 0;
    const Eintrag x{a.data(), static_cast<std::uint32_t>(a.size()), 0};
    const Eintrag y{b.data(), static_cast<std::uint32_t>(b.size()), 0};
    if (const int klassen = nachKlassen(x, y); klassen != 0)
        return klassen;
    return m_ohneGrossKlein.compare(Dekodiert(x).text(), Dekodiert(y).text());
}

// Longer than .clang-tidy allows until it is split into functions of their own.
// NOLINTNEXTLINE(readability-function-size)
Kollation::Raenge Kollation::raenge(const Namensverzeichnis &texte, std::size_t zweiFaedenAb) const
{
    const std::size_t n = texte.anzahl();
    const auto kleiner = [this](const Eintrag &a, const Eintrag &b) {
        const int klassen = nachKlassen(a, b);
        return klassen != 0 ? klassen < 0 : listeKleiner(Dekodiert(a).text(), Dekodiert(b).text());
    };
    const auto gleich = [this](const Eintrag &a, const Eintrag &b) {
        return nachKlassen(a, b) == 0 && m_ohneGrossKlein.compare(Dekodiert(a).text(), Dekodiert(b).text()) == 0;
    };

    // The texts lie next to each other by their first character's group, so that sorting a
    // group stays within a small piece of memory. With two threads, each takes half the ids;
    // within a group the first half's texts come first, so the texts keep their id order.
    const bool zwei = n >= std::max<std::size_t>(zweiFaedenAb, 2);
    const std::uint32_t haelfte = zwei ? static_cast<std::uint32_t>(n / 2) : static_cast<std::uint32_t>(n);
    std::vector<std::uint8_t> ersteGruppe(n);
    std::array<std::array<std::size_t, Klassen + 1>, 2> anzahl{}, zeichenAnzahl{};
    const auto zaehlen = [&](std::uint32_t von, std::uint32_t bis, std::size_t teil) {
        for (std::uint32_t i = von; i < bis; ++i) {
            const std::string_view roh = texte.bytes(i);
            const Eintrag probe{roh.data(), roh.empty() ? 0u : 1u, i};
            ersteGruppe[i] = static_cast<std::uint8_t>(gruppe(probe, 0));
            ++anzahl[teil][ersteGruppe[i] + 1];
            zeichenAnzahl[teil][ersteGruppe[i] + 1] += roh.size();
        }
    };
    if (zwei)
        zugleich([&] { zaehlen(0, haelfte, 0); }, [&] { zaehlen(haelfte, static_cast<std::uint32_t>(n), 1); });
    else
        zaehlen(0, static_cast<std::uint32_t>(n), 0);
    std::array<std::size_t, Klassen + 1> gruppenEnde{}, zeichenEnde{};
    for (std::size_t g = 0; g <= Klassen; ++g) {
        gruppenEnde[g] = anzahl[0][g] + anzahl[1][g];
        zeichenEnde[g] = zeichenAnzahl[0][g] + zeichenAnzahl[1][g];
    }
    std::partial_sum(gruppenEnde.begin(), gruppenEnde.end(), gruppenEnde.begin());
    std::partial_sum(zeichenEnde.begin(), zeichenEnde.end(), zeichenEnde.begin());
    std::vector<char, GrosseSeiten<char>> zeichen(zeichenEnde[Klassen]);
    std::vector<Eintrag, GrosseSeiten<Eintrag>> sortiert(n);
    const auto verteilen = [&](std::uint32_t von, std::uint32_t bis, std::size_t teil) {
        std::array<std::size_t, Klassen> platz, zeichenPlatz;
        for (std::size_t g = 0; g < Klassen; ++g) {
            platz[g] = gruppenEnde[g] + (teil == 1 ? anzahl[0][g + 1] : 0);
            zeichenPlatz[g] = zeichenEnde[g] + (teil == 1 ? zeichenAnzahl[0][g + 1] : 0);
        }
        for (std::uint32_t i = von; i < bis; ++i) {
            const std::string_view roh = texte.bytes(i);
            char *ziel = zeichen.data() + zeichenPlatz[ersteGruppe[i]];
            std::copy(roh.begin(), roh.end(), ziel);
            zeichenPlatz[ersteGruppe[i]] += roh.size();
            sortiert[platz[ersteGruppe[i]]++] = {ziel, static_cast<std::uint32_t>(roh.size()), i};
        }
    };
    if (zwei)
        zugleich([&] { verteilen(0, haelfte, 0); }, [&] { verteilen(haelfte, static_cast<std::uint32_t>(n), 1); });
    else
        verteilen(0, static_cast<std::uint32_t>(n), 0);

    {
        std::vector<Eintrag, GrosseSeiten<Eintrag>> puffer(n);
        if (!zwei) {
            gruppenweiseSortieren(sortiert.data(), sortiert.data() + n, 0, puffer.data(), kleiner);
        } else {
            // What gruppenweiseSortieren does at the first character, its groups already in
            // place: the known groups each sorted by itself, those before about the middle text
            // on a thread of its own, then the rest merged in.
            const auto gruppen = [&](std::size_t von, std::size_t bis) {
                for (std::size_t g = von; g < bis; ++g)
                    gruppenweiseSortieren(sortiert.data() + gruppenEnde[g], sortiert.data() + gruppenEnde[g + 1], 1,
                                          puffer.data() + gruppenEnde[g], kleiner);
            };
            std::size_t mitte = 0;
            while (mitte + 1 < Klassen - 1 && gruppenEnde[mitte + 1] < n / 2)
                ++mitte;
            zugleich([&] { gruppen(0, mitte); }, [&] { gruppen(mitte, Klassen - 1); });
            Eintrag *const rest = sortiert.data() + gruppenEnde[Klassen - 1];
            if (rest != sortiert.data() + n) {
                std::stable_sort(rest, sortiert.data() + n, kleiner);
                einmischen(sortiert.data(), rest, sortiert.data() + n, puffer.data(), kleiner);
            }
        }
    }

    // Runs of texts the list holds equal share a list rank; within a run, the tree's order.
    Raenge r;
    r.liste.resize(n);
    r.baum.resize(n);
    for (std::size_t anfang = 0, ende = 0; anfang < n; anfang = ende) {
        ende = anfang + 1;
        while (ende < n && gleich(sortiert[ende - 1], sortiert[ende]))
            ++ende;
        if (ende - anfang > 1)
            std::stable_sort(sortiert.begin() + static_cast<std::ptrdiff_t>(anfang),
                             sortiert.begin() + static_cast<std::ptrdiff_t>(ende),
                             [this](const Eintrag &a, const Eintrag &b) {
                                 return baumKleiner(Dekodiert(a).text(), Dekodiert(b).text());
                             });
        for (std::size_t i = anfang; i < ende; ++i) {
            if (i > anfang
                && m_mitGrossKlein.compare(Dekodiert(sortiert[i - 1]).text(), Dekodiert(sortiert[i]).text()) != 0)
                ++r.baumAnzahl;
            r.liste[sortiert[i].id] = r.listenAnzahl;
            r.baum[sortiert[i].id] = r.baumAnzahl;
        }
        ++r.listenAnzahl;
        ++r.baumAnzahl;
    }
    return r;
}
