#pragma once

#include <string_view>

// A spreadsheet takes a cell that begins with "=", "+", "-", "@", TAB or CR for a formula, so a
// field such as "=HYPERLINK(…)" in an exported CSV would run when the file is opened ("CSV
// injection"). The export therefore writes such a field with an apostrophe before it, which
// the spreadsheet shows as text, and the import removes that apostrophe again.
//
// The rule, exact for every byte string: a field that begins with any number of apostrophes
// (none included) followed by one of those characters gets one apostrophe more; a field that
// begins with at least one apostrophe followed by one of them loses one. So "=x" is written
// "'=x", "'=x" is written "''=x", and "'abc" or "'" stay as they are, and each is read back as
// it was. A file written without the apostrophes (export --roh) is read by the same rule: only
// a field of apostrophes before one of those characters loses its first apostrophe.
namespace Formelschutz {

// Whether the field is written with an apostrophe before it.
bool schuetzen(std::string_view feld);
// The field as it was before the export put an apostrophe before it.
std::string_view entfernen(std::string_view feld);

} // namespace Formelschutz
