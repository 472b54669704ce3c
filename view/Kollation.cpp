#include "view/Kollation.h"

#include "store/Zeichensatz.h"
#include "view/Namensverzeichnis.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <numeric>

Kollation::Kollation()
    : m_ohneGrossKlein(QLocale(QLocale::German, QLocale::Germany)),
      m_mitGrossKlein(QLocale(QLocale::German, QLocale::Germany))
{
    m_ohneGrossKlein.setCaseSensitivity(Qt::CaseInsensitive);
    m_mitGrossKlein.setCaseSensitivity(Qt::CaseSensitive);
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

namespace {

// A text's place in the search for its rank: where its characters lie and which text it is.
struct Eintrag {
    const QChar *zeichen;
    std::uint32_t laenge;
    std::uint32_t id;
    QStringView text() const { return QStringView(zeichen, laenge); }
};

constexpr int Klassen = 37;

// The collation weighs the base letters of the whole text before anything else, so a text that
// begins with a digit or a Latin letter, accented or not, has its place among the texts that
// begin with the same base letter, and all of them lie between the classes below and above.
// Classes 1 to 10 are the digits, 11 to 36 the letters a to z; 0 is any other beginning (blanks,
// signs, letters of their own such as ß, Ø or Æ, the empty text), which has to be compared
// with all.
int anfangsKlasse(QChar erstes)
{
    static const std::array<std::uint8_t, 0x180> klasse = [] {
        std::array<std::uint8_t, 0x180> k{};
        for (char16_t c = 0; c < k.size(); ++c) {
            QChar basis(c);
            if (basis.decompositionTag() == QChar::Canonical)
                basis = basis.decomposition().at(0);
            const char16_t b = basis.unicode();
            if (b >= u'0' && b <= u'9')
                k[c] = static_cast<std::uint8_t>(1 + (b - u'0'));
            else if (b >= u'a' && b <= u'z')
                k[c] = static_cast<std::uint8_t>(11 + (b - u'a'));
            else if (b >= u'A' && b <= u'Z')
                k[c] = static_cast<std::uint8_t>(11 + (b - u'A'));
        }
        return k;
    }();
    return erstes.unicode() < klasse.size() ? klasse[erstes.unicode()] : 0;
}

// The first position in [von, bis) whose text the list does not order before `text`, sought
// from `von` in growing steps: merging m texts into n costs about m log(n / m) comparisons.
template <typename Kleiner>
std::size_t erstesNichtVor(const std::vector<Eintrag> &e, std::size_t von, std::size_t bis, const Eintrag &text,
                           Kleiner kleiner)
{
    if (von >= bis || !kleiner(e[von], text))
        return von;
    std::size_t vor = von; // e[vor] comes before `text`
    std::size_t schritt = 1;
    while (vor + schritt < bis && kleiner(e[vor + schritt], text)) {
        vor += schritt;
        schritt *= 2;
    }
    const std::size_t grenze = std::min(vor + schritt, bis);
    return static_cast<std::size_t>(
        std::partition_point(e.begin() + static_cast<std::ptrdiff_t>(vor + 1), e.begin() + static_cast<std::ptrdiff_t>(grenze),
                             [&](const Eintrag &x) { return kleiner(x, text); })
        - e.begin());
}

// Merges the sorted texts [0, grenze) into the sorted texts [grenze, n) and carries along the
// marks of texts equal to their predecessor; where the two parts meet, comparing decides.
template <typename Kleiner, typename Gleich>
void einmischen(std::vector<Eintrag> &sortiert, std::vector<std::uint8_t> &gleich, std::size_t grenze, Kleiner kleiner,
                Gleich gleicherText)
{
    const std::size_t n = sortiert.size();
    std::vector<Eintrag> neu;
    std::vector<std::uint8_t> neuGleich;
    neu.reserve(n);
    neuGleich.reserve(n);
    std::size_t vorige = n; // where the text taken last came from; n: none yet
    const auto nehmen = [&](std::size_t q) {
        const bool nachbar = vorige != n && q == vorige + 1 && (q < grenze) == (vorige < grenze);
        neuGleich.push_back(vorige == n ? 0 : nachbar ? gleich[q] : gleicherText(sortiert[vorige], sortiert[q]));
        neu.push_back(sortiert[q]);
        vorige = q;
    };
    std::size_t k = grenze;
    for (std::size_t u = 0; u < grenze; ++u) {
        for (const std::size_t bis = erstesNichtVor(sortiert, k, n, sortiert[u], kleiner); k < bis; ++k)
            nehmen(k);
        nehmen(u);
    }
    for (; k < n; ++k)
        nehmen(k);
    sortiert = std::move(neu);
    gleich = std::move(neuGleich);
}

} // namespace

Kollation::Raenge Kollation::raenge(const Namensverzeichnis &texte) const
{
    const std::size_t n = texte.anzahl();
    const auto kleiner = [this](const Eintrag &a, const Eintrag &b) { return listeKleiner(a.text(), b.text()); };

    // Sorted by class, each class's texts decoded next to each other: the comparisons of one
    // class then stay within a small piece of memory.
    std::vector<std::uint8_t> klasse(n);
    std::array<std::size_t, Klassen + 1> klassenEnde{}, zeichenEnde{};
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::string_view roh = texte.bytes(i);
        const QChar erstes = roh.empty() ? QChar() : Zeichensatz::zeichen(static_cast<unsigned char>(roh[0]));
        klasse[i] = static_cast<std::uint8_t>(roh.empty() ? 0 : anfangsKlasse(erstes));
        ++klassenEnde[klasse[i] + 1];
        zeichenEnde[klasse[i] + 1] += roh.size();
    }
    std::partial_sum(klassenEnde.begin(), klassenEnde.end(), klassenEnde.begin());
    std::partial_sum(zeichenEnde.begin(), zeichenEnde.end(), zeichenEnde.begin());
    std::vector<QChar> zeichen(zeichenEnde[Klassen]);
    std::vector<Eintrag> sortiert(n);
    {
        std::array<std::size_t, Klassen> platz, zeichenPlatz;
        std::copy(klassenEnde.begin(), klassenEnde.end() - 1, platz.begin());
        std::copy(zeichenEnde.begin(), zeichenEnde.end() - 1, zeichenPlatz.begin());
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::string_view roh = texte.bytes(i);
            QChar *ziel = zeichen.data() + zeichenPlatz[klasse[i]];
            Zeichensatz::dekodierenNach(roh, ziel);
            zeichenPlatz[klasse[i]] += roh.size();
            sortiert[platz[klasse[i]]++] = {ziel, static_cast<std::uint32_t>(roh.size()), i};
        }
    }

    // Each class in itself; a merge sort needs fewer comparisons than introsort, and the
    // comparisons are the cost. `gleich` marks a text the list holds equal to the one before.
    std::vector<std::uint8_t> gleich(n, 0);
    for (int k = 0; k < Klassen; ++k) {
        const auto anfang = sortiert.begin() + static_cast<std::ptrdiff_t>(klassenEnde[k]);
        const auto ende = sortiert.begin() + static_cast<std::ptrdiff_t>(klassenEnde[k + 1]);
        std::stable_sort(anfang, ende, kleiner);
        for (std::size_t i = klassenEnde[k] + 1; i < klassenEnde[k + 1]; ++i)
            gleich[i] = m_ohneGrossKlein.compare(sortiert[i - 1].text(), sortiert[i].text()) == 0;
    }
    // The classes 1 to 36 follow each other in order; the other beginnings are merged in.
    if (klassenEnde[1] > 0)
        einmischen(sortiert, gleich, klassenEnde[1], kleiner, [this](const Eintrag &a, const Eintrag &b) {
            return m_ohneGrossKlein.compare(a.text(), b.text()) == 0;
        });

    Raenge r;
    r.liste.resize(n);
    r.baum.resize(n);
    for (std::size_t anfang = 0, ende = 0; anfang < n; anfang = ende) {
        ende = anfang + 1;
        while (ende < n && gleich[ende])
            ++ende;
        if (ende - anfang > 1)
            std::stable_sort(sortiert.begin() + static_cast<std::ptrdiff_t>(anfang),
                             sortiert.begin() + static_cast<std::ptrdiff_t>(ende),
                             [this](const Eintrag &a, const Eintrag &b) { return baumKleiner(a.text(), b.text()); });
        for (std::size_t i = anfang; i < ende; ++i) {
            if (i > anfang && m_mitGrossKlein.compare(sortiert[i - 1].text(), sortiert[i].text()) != 0)
                ++r.baumAnzahl;
            r.liste[sortiert[i].id] = r.listenAnzahl;
            r.baum[sortiert[i].id] = r.baumAnzahl;
        }
        ++r.listenAnzahl;
        ++r.baumAnzahl;
    }
    return r;
}
