#pragma once

#include "view/Volltextsuche.h"

#include <QString>

#include <optional>
#include <string>

// What a view shows, as the user chose it: the whole catalogue ("Alles"), the records of one
// category, or those a full-text search finds. The window's rebuild and tlm-katalog's list
// read a choice the same way.
struct Ansichtsauswahl {
    Ansichtsauswahl(const QString &auswahl, bool suchen);

    std::optional<Volltextsuche> suche;
    bool alles = false;
    std::string kategorie;         // the category's bytes as a file holds them
    bool kategorieMoeglich = true; // false when the category holds characters no file can
};
