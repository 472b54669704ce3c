#include "cli/KatalogListe.h"

#include "store/KatalogDatei.h"
#include "view/AnsichtsAufbau.h"

#include <vector>

namespace KatalogListe {

// The view rebuild of the window, fed record by record so that the category of each entry is
// at hand; the list holds only name and index.
QStringList zeilen(const QString &pfad, const QString &auswahl, bool suche)
{
    AnsichtsAufbau aufbau(auswahl, suche);
    const std::shared_ptr<const Ansicht> ansicht = aufbau.ergebnis();
    std::vector<std::uint32_t> kategorie;
    KatalogDatei datei = KatalogDatei::oeffnen(pfad);
    kategorie.reserve(datei.anzahlSaetze());
    TSatz satz;
    for (std::uint32_t index = 0; !datei.amEnde(); ++index) {
        datei.naechsterLesen(satz);
        aufbau.satzAufnehmen(satz, index);
        kategorie.push_back(ansicht->kategorien.finden(satz.Kategorie.bytes()));
    }
    datei.schliessen();
    aufbau.ordnen(false);

    QStringList zeilen;
    zeilen.reserve(static_cast<qsizetype>(ansicht->liste.size()));
    const QChar tab(u'\t');
    for (std::size_t z = 0; z < ansicht->liste.size(); ++z) {
        const std::uint32_t index = ansicht->liste[z].index;
        zeilen << ansicht->name(z) + tab + ansicht->kategorien.text(kategorie[index]) + tab + QString::number(index);
    }
    return zeilen;
}

} // namespace KatalogListe
