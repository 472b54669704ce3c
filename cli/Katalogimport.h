#pragma once

#include <QDate>
#include <QString>

#include <cstddef>
#include <cstdint>

// The command `import`: the records of a CSV file (see CsvImport) added to a catalogue, created
// when missing, all or none (see Ergaenzung): each row is checked and converted straight into
// the block being written, on two threads, and the first refused row fails the whole import.
class Katalogimport {
public:
    struct Ergebnis {
        std::uint64_t angehaengt = 0;
        QString sicherung;        // the replaced catalogue's backup; empty when none was replaced
        std::size_t fragment = 0; // bytes of a torn end the new catalogue left out, kept in the backup
    };

    // Throws Fehler naming `quelle` for the source, DateiFehler for the catalogue.
    static Ergebnis importieren(const QString &katalog, const QString &quelle, const QDate &heute);
};
