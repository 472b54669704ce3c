#pragma once

#include <QString>

// The German manual pages of both programs, made from the declarations their command lines
// are read with: tlm's from Befehlszeile, tlm-katalog's from Befehlstabelle. Each option,
// command and exit status carries the text its --help shows.
class Handbuecher {
public:
    static QString tlm();
    static QString tlmKatalog();
};
