#pragma once

#include "store/TSatz.h"

#include <QString>

#include <cstdint>
#include <string>

class Ausgabe;

// What a catalogue holds that the window would not have written: a trailing fragment, a length
// byte beyond its field's capacity, "~~~" in a program name (it would split the list's entry),
// bytes Windows-1252 leaves undefined, a Datum not of the form dd.mm.yyyy. Marked records are
// checked as well: an export with the marked ones shows them. A file that is no catalogue at all
// (see Katalogerkennung) gets a last line saying so, with the first place that shows it.
class KatalogPruefung {
public:
    struct Ergebnis {
        std::uint64_t saetze = 0;
        std::uint64_t befunde = 0;
        QString zusammenfassung() const;
    };

    // Writes each finding as a line (UTF-8, LF) to `aus` as the records are read, by record
    // index, so that a file full of findings costs no memory; the catalogue is closed again
    // when it returns. Throws DateiFehler when the file cannot be read, Fehler from `aus`.
    static Ergebnis pruefen(const QString &pfad, Ausgabe &aus);
    // Appends the record's findings to `ziel`, a line each; how many.
    static std::size_t satzPruefen(const TSatz &satz, std::uint64_t index, std::string &ziel);
};
