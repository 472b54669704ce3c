#pragma once

#include "cli/Katalogexport.h"
#include "store/Fehler.h"

#include <QString>
#include <QStringList>

// What the user asked for on the command line.
struct Auftrag {
    enum class Befehl { Hilfe, Version, Export, Import, Pruefen, Verdichten, Liste, Reparieren };

    Befehl befehl = Befehl::Hilfe;
    QString datei;    // the catalogue
    QString quelle;   // import: the CSV file
    bool neu = false; // import: a missing catalogue may be created under a name without ".tmd"
    Katalogexport::Format format = Katalogexport::Format::Csv;
    QString ausgabe; // export: the target, empty for standard output
    bool mitGeloeschten = false;
    QString auswahl = QStringLiteral("Alles"); // liste: the category or the search text
    bool suche = false;
};

// Reads the arguments (without the program's name) into an Auftrag. Options may stand before,
// between or after the operands, as "--name WERT" or "--name=WERT".
class Werkzeugaufruf {
public:
    // A command or option the program does not know, or one missing its value or operand.
    class Ungueltig : public Fehler {
    public:
        using Fehler::Fehler;
    };

    static Auftrag lesen(const QStringList &argumente);
    static QString hilfe();
    static QString version();
};
