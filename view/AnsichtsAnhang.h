#pragma once

#include "view/Ansicht.h"
#include "view/Ansichtsauswahl.h"

class KatalogDatei;

// Takes the records appended to a catalogue into the view read from it before, reading only
// them: list, tree and selector end exactly where a rebuild from the whole file would put them.
// The new records are put in their order among themselves (k log k comparisons), each given its
// place by a binary search, and the old entries moved once: for a thousand records appended to
// a million, a small part of a rebuild. Works on the view alone; the models are set anew after.
class AnsichtsAnhang {
public:
    // `ansicht` read the whole file (Ansicht::baumSortiert) under `auswahl`, up to its stand;
    // `datei` is that file, grown since. Reads the records after the view's last one to the end
    // and takes them; the view then knows the file as `datei` stands. Throws DateiFehler when
    // reading fails, the view unchanged.
    static void aufnehmen(Ansicht &ansicht, const Ansichtsauswahl &auswahl, KatalogDatei &datei);
};
