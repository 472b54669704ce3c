#pragma once

#include "store/TSatz.h"

#include <cstdint>
#include <string>

// Rows of a CSV file for a German spreadsheet: UTF-8, separator ";", CR LF at the end of each
// row; a field holding ";", a double quote, CR or LF is quoted with its quotes doubled, its
// line breaks kept as they are. A field a spreadsheet would take for a formula gets an
// apostrophe before it (see Formelschutz), unless the fields are to be written untouched.
namespace CsvExport {

// The byte order mark and the header row.
void kopf(std::string &ziel);
// The row of record `index`.
void zeile(const TSatz &satz, std::uint64_t index, std::string &ziel, bool roh = false);

} // namespace CsvExport
