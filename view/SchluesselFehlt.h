#pragma once

#include "store/Fehler.h"

// A list entry without the separator: the list no longer matches the file. The program
// cannot go on safely and ends after telling the user.
class SchluesselFehlt : public Fehler {
public:
    SchluesselFehlt()
        : Fehler(QStringLiteral("Logikfehler - kein Schlüssel ermittelbar!\rDatei untersuchen auf ~~~ im Satz!"))
    {
    }
};
