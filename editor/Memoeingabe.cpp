#include "editor/Memoeingabe.h"

#include "editor/Memotext.h"
#include "store/Zeichensatz.h"

#include <algorithm>

namespace Memoeingabe {
namespace {

// The memo's line breaks are stored as CR LF, so they count as storable.
bool speicherbar(const QString &text)
{
    return Zeichensatz::speicherbar(Memotext::fuerDatei(text));
}

} // namespace

Ergebnis pruefen(const QString &vorher, const QString &nachher, qsizetype grenze)
{
    const qsizetype laenge = Memotext::laengeInDatei(nachher);
    if (laenge <= grenze && speicherbar(nachher))
        return {nachher};

    // The edit replaced vorher[anfang, vorher.size() - ende) by nachher[anfang, nachher.size() - ende).
    const qsizetype kuerzer = std::min(vorher.size(), nachher.size());
    qsizetype anfang = 0;
    while (anfang < kuerzer && vorher[anfang] == nachher[anfang])
        ++anfang;
    qsizetype ende = 0;
    while (anfang + ende < kuerzer && vorher[vorher.size() - 1 - ende] == nachher[nachher.size() - 1 - ende])
        ++ende;
    const QString links = nachher.left(anfang);
    const QString rechts = nachher.right(ende);
    const QString neu = nachher.mid(anfang, nachher.size() - anfang - ende);

    if (!speicherbar(neu))
        return {vorher, anfang, true};
    if (laenge <= Memotext::laengeInDatei(vorher))
        return {nachher};

    // The longest beginning of the insertion that fits; the length grows with it.
    auto mit = [&](qsizetype n) { return links + neu.left(n) + rechts; };
    qsizetype passt = 0;
    for (qsizetype unten = 1, oben = neu.size(); unten <= oben;) {
        const qsizetype mitte = unten + (oben - unten) / 2;
        if (Memotext::laengeInDatei(mit(mitte)) <= grenze) {
            passt = mitte;
            unten = mitte + 1;
        } else {
            oben = mitte - 1;
        }
    }
    return {mit(passt), anfang + passt, true};
}

} // namespace Memoeingabe
