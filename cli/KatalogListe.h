#pragma once

#include "view/Ansichtsauswahl.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string>

class Ausgabe;

// The window's program list for a category ("Alles" for every one) or a full-text search, in
// the window's order: one line per entry, name, category and record index separated by tabs.
//
// Memory stays bounded at any catalogue size: the entries are taken in runs of a fixed number,
// each run put in the list's order in memory (the view's ranks, equal names by their keys as
// text) and, unless it is the only one, written to a file without a name; the runs are then
// merged, at most Faecher at a time, by the view's comparison of names. The catalogue is closed
// before the merge begins.
class KatalogListe {
public:
    static constexpr std::size_t StandardLauf = 1u << 18;
    static constexpr std::size_t Faecher = 64;

    KatalogListe(const QString &auswahl, bool suche, std::size_t laufSaetze = StandardLauf);

    // Lists the whole records; the size of a trailing fragment (a torn end), 0 for none. Throws
    // DateiFehler for the catalogue, Fehler for the run files and `aus`.
    std::size_t schreiben(const QString &pfad, Ausgabe &aus);

private:
    bool trittEin(const char *satz, std::string_view kategorie) const;

    Ansichtsauswahl m_auswahl;
    std::size_t m_laufSaetze;
};
