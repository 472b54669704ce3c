#pragma once

#include "store/Dateistand.h"
#include "view/Ansicht.h"
#include "view/Ansichtsauswahl.h"
#include "view/GrosseSeiten.h"
#include "view/Volltextsuche.h"

#include <optional>

class KatalogDatei;

// A new choice of category or search over a view whose file is unchanged since the view was
// built: names, ranks, tree and selector stay as they are, only the list is made anew, the
// same list a rebuild under the new choice gives. A category's records come from its tree
// node, a search's hits from one pass over the file's records; only they are sorted, by the
// ranks the rebuild kept.
class Auswahlwechsel {
public:
    // Whether `ansicht` was read whole from the file that stands at `stand` now and was not
    // changed in place since.
    static bool moeglich(const Ansicht &ansicht, const Dateistand &stand);

    // The list of one category (not "Alles"), in the rebuild's order.
    static GrossesFeld<Listenposten> kategorie(const Ansicht &ansicht, const Ansichtsauswahl &auswahl);
    // The list of what `suche` finds in the records of `datei`, positioned at its first record
    // and standing as moeglich() was told; none when a hit's name is not the view's. Throws
    // DateiFehler when reading fails.
    static std::optional<GrossesFeld<Listenposten>> suche(const Ansicht &ansicht, const Volltextsuche &suche,
                                                          KatalogDatei &datei);

private:
    static void ordnen(const Ansicht &ansicht, GrossesFeld<Listenposten> &liste);
};
