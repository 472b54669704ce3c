#include "store/Verdichtung.h"

#include "store/KatalogDatei.h"
#include "store/TSatz.h"

#include <vector>

namespace {

constexpr std::size_t BlockSaetze = 620; // about 256 KiB per write

} // namespace

Verdichtung::Verdichtung(TempDatei temp) : m_temp(std::move(temp)) {}

std::optional<Verdichtung> Verdichtung::vorbereiten(const QString &katalog)
{
    KatalogDatei datei = KatalogDatei::oeffnen(katalog);
    if (datei.anzahlSaetze() < 1) {
        datei.schliessen();
        return std::nullopt;
    }
    TempDatei temp = TempDatei::neben(katalog);

    std::vector<char> block;
    block.reserve(BlockSaetze * SatzGroesse);
    TSatz satz;
    while (!datei.amEnde()) {
        datei.naechsterLesen(satz);
        if (satz.istGeloescht())
            continue;
        const char *roh = reinterpret_cast<const char *>(&satz);
        block.insert(block.end(), roh, roh + SatzGroesse);
        if (block.size() == BlockSaetze * SatzGroesse) {
            temp.schreiben(block.data(), block.size());
            block.clear();
        }
    }
    temp.schreiben(block.data(), block.size());
    datei.schliessen();
    temp.abschliessen();
    return Verdichtung(std::move(temp));
}

void Verdichtung::ersetzen()
{
    m_temp.anStelleDesZiels();
}
