#pragma once

#include <QString>

class Ausgabe;

// The export command: every live record of the catalogue in file order, the marked ones too
// when asked, as CSV or JSON. Throws DateiFehler, also for a trailing fragment, which no view
// of the window reads past either.
namespace Katalogexport {

// CsvRoh: CSV with every field as it stands, no apostrophe before a formula's first character.
enum class Format { Csv, CsvRoh, Json };

void exportieren(const QString &katalog, Format format, bool mitGeloeschten, Ausgabe &aus);

} // namespace Katalogexport
