#pragma once

#include <QString>

class Ausgabe;

// The export command: every live record of the catalogue in file order, the marked ones too
// when asked, as CSV, JSON or a spreadsheet workbook. Throws DateiFehler, also for a trailing fragment, which no view
// of the window reads past either.
namespace Katalogexport {

// CsvRoh: CSV with every field as it stands, no apostrophe before a formula's first character.
// Xlsx: a spreadsheet workbook whose cells keep every text as it stands.
enum class Format { Csv, CsvRoh, Json, Xlsx };

void exportieren(const QString &katalog, Format format, bool mitGeloeschten, Ausgabe &aus);

} // namespace Katalogexport
