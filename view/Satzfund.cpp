/*
 * Finds a record again by its index if the file is still the same one, otherwise by comparing its
 * bytes with every record from the start. Both ways return the index together with the record just
 * read, and nothing if there is no match.
 */
#include "view/Satzfund.h"

#include "store/KatalogDatei.h"

#include <algorithm>
#include <cstring>
#include <vector>

std::optional<Satzfund> Satzfund::suchen(KatalogDatei &datei, std::uint64_t index, const TSatz &gelesen,
                                         const Dateistand &vorher, bool nurGleicheBytes)
{
    const std::uint64_t anzahl = datei.anzahlSaetze();
    if (vorher.gleicheDatei(datei.stand())) {
        if (index >= anzahl)
            return std::nullopt;
        Satzfund fund{index, {}};
        datei.positionieren(index);
        datei.naechsterLesen(fund.satz);
        if (nurGleicheBytes && std::memcmp(&fund.satz, &gelesen, sizeof(TSatz)) != 0)
            return std::nullopt;
        return fund;
    }
    // One pass in blocks; only whole records are read, so a fragment at the end is no failure.
    constexpr std::size_t Block = 4096;
    std::vector<TSatz> puffer(Block);
    datei.positionieren(0);
    for (std::uint64_t anfang = 0; anfang < anzahl;) {
        // The last block asks only for what is left: 5000 records are read as 4096 and then 904.
        const std::size_t gelesenAnzahl
            = datei.saetzeLesen(reinterpret_cast<char *>(puffer.data()),
                                static_cast<std::size_t>(std::min<std::uint64_t>(Block, anzahl - anfang)));
        // The file may have become shorter since its records were counted; without this the loop
        // would never end.
        if (gelesenAnzahl == 0)
            break;
        for (std::size_t i = 0; i < gelesenAnzahl; ++i)
            if (std::memcmp(&puffer[i], &gelesen, sizeof(TSatz)) == 0)
                return Satzfund{anfang + i, puffer[i]};
        anfang += gelesenAnzahl;
    }
    return std::nullopt;
}
