/*
 * Times nothing itself: it does the bare work of a rebuild in one pass over the file and one sort,
 * and returns two sums that depend on all of it.
 */
#include "bench/Boden.h"

#include "store/TSatz.h"
#include "store/Zeichensatz.h"
#include "view/Kollation.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace Boden {

Ergebnis messen(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw std::runtime_error("cannot open " + pfad.toStdString());
    // The division rounds down, so bytes after the last whole record are not counted.
    const auto anzahl = static_cast<std::size_t>(datei.size()) / SatzGroesse;
    std::vector<QString> namen;
    namen.reserve(anzahl);
    std::size_t kategorieZeichen = 0;

    // The buffer holds 620 whole records, so a full read never splits one across two blocks.
    std::vector<char> block(620 * SatzGroesse);
    TSatz satz;
    for (std::size_t gelesen = 0; gelesen < anzahl;) {
        const qint64 n = datei.read(block.data(), static_cast<qint64>(block.size()));
        if (n <= 0)
            throw std::runtime_error("cannot read " + pfad.toStdString());
        // Capped at the records still due, so a file that grows meanwhile yields no more than
        // `anzahl` names.
        const auto saetze = std::min(static_cast<std::size_t>(n) / SatzGroesse, anzahl - gelesen);
        for (std::size_t i = 0; i < saetze; ++i) {
            std::memcpy(&satz, block.data() + i * SatzGroesse, SatzGroesse);
            kategorieZeichen += static_cast<std::size_t>(Zeichensatz::dekodieren(satz.Kategorie.bytes()).size());
            namen.push_back(Zeichensatz::dekodieren(satz.ProgrammName.bytes()));
        }
        gelesen += saetze;
    }

    const Kollation &k = Kollation::deutsch();
    std::sort(namen.begin(), namen.end(), [&](const QString &a, const QString &b) { return k.listeKleiner(a, b); });
    return {namen.size(), kategorieZeichen};
}

} // namespace Boden
