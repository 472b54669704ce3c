#pragma once

#include "store/TSatz.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// What a catalogue holds that the window would not have written: a trailing fragment, a length
// byte beyond its field's capacity, "~~~" in a program name (it would split the list's entry),
// bytes Windows-1252 leaves undefined, a Datum not of the form dd.mm.yyyy. Marked records are
// checked as well: an export with the marked ones shows them. A file that is no catalogue at all
// (see Katalogerkennung) gets a last line saying so, with the first place that shows it.
class KatalogPruefung {
public:
    struct Ergebnis {
        std::uint64_t saetze = 0;
        QStringList befunde; // one line each, by record index
        QString zusammenfassung() const;
    };

    // Throws DateiFehler when the file cannot be read.
    static Ergebnis pruefen(const QString &pfad);
    static void satzPruefen(const TSatz &satz, std::uint64_t index, QStringList &befunde);
};
