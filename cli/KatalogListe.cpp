#include "cli/KatalogListe.h"

#include "store/KatalogDatei.h"
#include "view/AnsichtsAufbau.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace KatalogListe {

// The view rebuild of the window, fed record by record so that the category of each entry is
// at hand (categories are few: each record keeps only the number of its own); the list holds
// only name and index.
QStringList zeilen(const QString &pfad, const QString &auswahl, bool suche)
{
    AnsichtsAufbau aufbau(auswahl, suche);
    std::unordered_map<std::string, std::uint32_t> nummerVon;
    QStringList kategorien;
    std::vector<std::uint32_t> kategorie;
    KatalogDatei datei = KatalogDatei::oeffnen(pfad, KatalogDatei::Zugriff::Lesen);
    kategorie.reserve(datei.anzahlSaetze());
    TSatz satz;
    for (std::uint32_t index = 0; !datei.amEnde(); ++index) {
        datei.naechsterLesen(satz);
        aufbau.satzAufnehmen(satz, index);
        const auto [stelle, neu]
            = nummerVon.try_emplace(std::string(satz.Kategorie.bytes()), static_cast<std::uint32_t>(kategorien.size()));
        if (neu)
            kategorien << satz.Kategorie.text();
        kategorie.push_back(stelle->second);
    }
    datei.schliessen();
    aufbau.ordnen(false);

    const std::shared_ptr<const Ansicht> ansicht = aufbau.ergebnis();
    QStringList zeilen;
    zeilen.reserve(static_cast<qsizetype>(ansicht->liste.size()));
    const QChar tab(u'\t');
    for (std::size_t z = 0; z < ansicht->liste.size(); ++z) {
        const std::uint32_t index = ansicht->liste[z].index;
        zeilen << ansicht->name(z) + tab + kategorien[kategorie[index]] + tab + QString::number(index);
    }
    return zeilen;
}

} // namespace KatalogListe
