#pragma once

#include "store/Verdichtung.h"

#include <QString>

#include <optional>

// Operations on whole catalogue files besides compaction (see Verdichtung). They report
// failure through their result and never throw.
namespace KatalogPflege {

// Writes a byte-for-byte copy of `quelle` under `ziel`, replacing a file there in one step
// while holding its lock; through a symbolic link, the file the link points to. A replaced file
// stays beside it as its backup (see Sicherungskopie), or nothing is replaced. Fails before
// writing anything when `ziel` is `quelle` itself, under whatever path or link, or a file that
// must not be replaced (see TempDatei::neben) or is no catalogue (see Katalogerkennung); after
// any failure an existing target is as it was.
[[nodiscard]] bool kopieren(const QString &quelle, const QString &ziel);

// Deletes the catalogue file, holding its lock; a file its owner made read-only stays.
[[nodiscard]] bool loeschen(const QString &pfad);

enum class Papierkorbergebnis {
    Verschoben,     // the file is in the trash
    KeinPapierkorb, // no trash could be had, or the move failed: the file is where it was
    Gescheitert     // no catalogue, read-only, or not to be opened: the file is where it was
};

// Moves the catalogue file into the desktop's trash under the same rules as loeschen().
[[nodiscard]] Papierkorbergebnis inPapierkorb(const QString &pfad);

// Whether anything stands at `pfad` that a copy would replace: a file, or a symbolic link,
// also one that leads nowhere. Empty when the path cannot be looked at.
std::optional<bool> zielBelegt(const QString &pfad);

} // namespace KatalogPflege
