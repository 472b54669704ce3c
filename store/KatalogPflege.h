#pragma once

#include "store/Verdichtung.h"

#include <QString>

// Operations on whole catalogue files besides compaction (see Verdichtung). They report
// failure through their result and never throw.
namespace KatalogPflege {

// Writes a byte-for-byte copy of `quelle` under `ziel`, replacing a file there in one step.
// Fails before writing anything when `ziel` is `quelle` itself, under whatever path or link;
// after any failure an existing target is as it was.
[[nodiscard]] bool kopieren(const QString &quelle, const QString &ziel);

// Deletes the file.
[[nodiscard]] bool loeschen(const QString &pfad);

} // namespace KatalogPflege
