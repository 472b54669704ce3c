#pragma once

#include <QString>

#include <string>
#include <string_view>

// Conversion between the program's Unicode text and the Windows-1252 bytes of catalogue files.
namespace Zeichensatz {

QString dekodieren(std::string_view roh);
// Decodes into `ziel`, which has room for roh.size() characters.
void dekodierenNach(std::string_view roh, QChar *ziel);
QChar zeichen(unsigned char byte);

// Characters that Windows-1252 cannot hold come out as '?'; check with speicherbar() first.
std::string kodieren(const QString &text);

// True when every character of `text` has a Windows-1252 byte.
bool speicherbar(const QString &text);

// The byte that reads back as `zeichen`, for converting many texts without a codec run per
// character; false when there is none.
bool byteFuer(char16_t zeichen, unsigned char &byte);
// Whether Windows-1252 leaves `byte` undefined (it is read as the control of that number).
bool undefiniert(unsigned char byte);

} // namespace Zeichensatz
