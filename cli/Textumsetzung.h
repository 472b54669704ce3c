#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Field bytes of a catalogue (Windows-1252) to and from UTF-8, many texts in a row: each byte
// and each character costs a table look-up, no codec run. The tables come from Zeichensatz.
namespace Textumsetzung {

// Appends the Windows-1252 bytes `roh` to `ziel` as UTF-8.
void alsUtf8(std::string_view roh, std::string &ziel);

enum class Ergebnis { Gut, KeinUtf8, NichtDarstellbar };

// Converts the UTF-8 text `utf8` into Windows-1252 bytes in `ziel` (replacing its content;
// after a failure its content is undefined).
// KeinUtf8 for a malformed sequence; NichtDarstellbar for a character without a byte, which
// then stands in `zeichen`.
Ergebnis ausUtf8(std::string_view utf8, std::string &ziel, char32_t &zeichen);
// The same into `ziel`, which has room for utf8.size() bytes; the bytes written in `laenge`.
Ergebnis ausUtf8(std::string_view utf8, char *ziel, std::size_t &laenge, char32_t &zeichen);

// Whether every byte of `text` is ASCII: then its UTF-8 and Windows-1252 bytes are the same.
bool nurAscii(std::string_view text);

// Whether `text` is well-formed UTF-8 throughout.
bool gueltigesUtf8(std::string_view text);

} // namespace Textumsetzung
