/*
 * Reads the chosen text either as a search or as a category; for a search the category fields keep
 * their defaults.
 */
#include "view/Ansichtsauswahl.h"

#include "store/Zeichensatz.h"
#include "view/Ansicht.h"

Ansichtsauswahl::Ansichtsauswahl(const QString &auswahl, bool suchen)
{
    if (suchen) {
        suche.emplace(auswahl);
    } else {
        alles = auswahl == Ansicht::Alles;
        kategorie = Zeichensatz::kodieren(auswahl);
        kategorieMoeglich = Zeichensatz::speicherbar(auswahl);
    }
}
