#pragma once

#include <QString>

// The name a new catalogue gets: a missing file is created as a catalogue only under a name
// ending in ".tmd", so that an import with its two operands swapped ("import notizen.txt
// neu.csv") fails instead of turning a text into a catalogue; `--neu` allows any other name.
class Katalogname {
public:
    // Whether `pfad` ends in ".tmd", in any case.
    static bool ueblich(const QString &pfad);
    // Throws Fehler naming `pfad` when no file stands there, its name does not end in ".tmd"
    // and `neu` was not given. Throws DateiFehler when the path cannot be looked at.
    static void anlegenPruefen(const QString &pfad, bool neu);
};
