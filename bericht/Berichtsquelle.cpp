/*
 * Reads a run of report records, opening, checking and closing the catalogue on each call.
 */
#include "bericht/Berichtsquelle.h"

#include "store/Fehler.h"
#include "store/KatalogDatei.h"

std::vector<TSatz> Berichtsquelle::lesen(const std::uint32_t *indexe, std::size_t anzahl) const
{
    KatalogDatei datei = KatalogDatei::oeffnen(m_pfad, KatalogDatei::Zugriff::Lesen);
    if (datei.stand() != m_stand)
        throw Fehler(QStringLiteral("Der Katalog wurde während des Berichts geändert; bitte noch einmal."));
    std::vector<TSatz> saetze(anzahl);
    for (std::size_t i = 0; i < anzahl; ++i) {
        // Positioned anew for every record, as the indexes follow the list's order and need not
        // ascend.
        datei.positionieren(indexe[i]);
        datei.naechsterLesen(saetze[i]);
    }
    datei.schliessen();
    return saetze;
}
