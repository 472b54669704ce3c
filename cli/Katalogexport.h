#pragma once

#include <QString>

#include <cstddef>

class Ausgabe;

// The export command: every live whole record of the catalogue in file order, the marked ones
// too when asked, as CSV, JSON or a spreadsheet workbook. Throws DateiFehler.
namespace Katalogexport {

// CsvRoh: CSV with every field as it stands, no apostrophe before a formula's first character.
// Xlsx: a spreadsheet workbook whose cells keep every text as it stands.
enum class Format { Csv, CsvRoh, Json, Xlsx };

// The size of a trailing fragment (a torn end), which is not exported; 0 for none.
std::size_t exportieren(const QString &katalog, Format format, bool mitGeloeschten, Ausgabe &aus);

} // namespace Katalogexport
