#pragma once

#include <QString>

#include <cstddef>
#include <optional>

// The checks before a record is stored, in their order. The result names the first check that
// fails, by its status text and the field it concerns, or nothing when the record may be stored.
namespace SatzPruefung {

enum class Feld { Kategorie, ProgrammName, Beschreibung };

struct Befund {
    QString status;
    Feld feld;
};

// `beschreibungLaenge`: the bytes the description would take in the file (a line break two).
// The memo lets a description that arrived too long be shortened; it is not stored until it fits.
std::optional<Befund> fehler(const QString &kategorie, const QString &programmName, std::size_t beschreibungLaenge);

} // namespace SatzPruefung
