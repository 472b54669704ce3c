#pragma once

#include "store/Dateistand.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

class Ansicht;

// The records of one category in a report, in the order of the program list.
struct Berichtsgruppe {
    QString kategorie;
    std::vector<std::uint32_t> indexe;
};

// What a report of a view holds: the records of its list as it stands (filter or search
// applied), grouped by category in the tree's order, each group in the list's order. Only the
// record indexes are kept; their texts are read page by page (see Berichtsquelle).
class Berichtsinhalt {
public:
    // Reads the category of each listed record from the catalogue the view was built from.
    // Throws DateiFehler; Fehler when the file is no longer the one the view shows.
    static Berichtsinhalt ausAnsicht(const Ansicht &ansicht, const QString &pfad, const QString &sicht);

    QString pfad;
    QString sicht; // "Alles", a category, or "Suche: TEXT"
    QDateTime zeitpunkt;
    Dateistand stand;
    std::vector<Berichtsgruppe> gruppen;

    std::size_t anzahl() const;
    // The head line of every page: the file's name, the view, the time of printing.
    QString kopfzeile() const;
};
