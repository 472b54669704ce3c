#pragma once

#include <QString>

#include <optional>

// The checks before a record is stored, in their order. The result is the status text of the
// first check that fails, or nothing when the record may be stored.
namespace SatzPruefung {

std::optional<QString> fehler(const QString &kategorie, const QString &programmName);

} // namespace SatzPruefung
