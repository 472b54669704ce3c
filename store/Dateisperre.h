#pragma once

#include "store/Dateisystem.h"

#include <QString>

#include <chrono>

// Writers take turns: a command holds a lock on the catalogue from its open to its close,
// shared for reading, exclusive for writing. It waits for other instances of this program as
// long as their turns go on, and gives up when a few seconds pass without the catalogue
// changing; a lock that does not move so long, or a file another program holds for itself,
// fails the command with "E/A-Fehler 32". No lock outlives its command, so none is held while
// a box waits for the user.
class Dateisperre {
public:
    // Takes the lock on the open file `fd` (of `pfad`, for the failure's text). Throws
    // DateiFehler.
    static void nehmen(int fd, Dateisystem::Sperre art, const QString &pfad);

    // How long nehmen() waits for another instance while the catalogue does not change; a few
    // seconds unless a test sets it.
    static std::chrono::milliseconds wartezeit();
    static void setzeWartezeit(std::chrono::milliseconds zeit);
};
