#pragma once

#include <QString>

#include <cstdint>

// The text of an entry of the program-name list: the name, 82 blanks that push the rest out of
// sight, the separator "~~~" and the record index in decimal.
namespace Listeneintrag {

inline constexpr int Leerblock = 41;
inline const QString Schluesseltrenner = QStringLiteral("~~~");

QString bilden(const QString &programmName, std::uint64_t index);

// The whole program name: the text before the fill and the separator. For an entry of any
// other shape, the text before its last separator.
QString namensTeil(const QString &eintrag);

// The record index: the text after the last separator. Throws SchluesselFehlt when there is no
// separator and Fehler ("'…' ist kein gültiger Integerwert") when the text is no number.
std::uint64_t schluessel(const QString &eintrag);

} // namespace Listeneintrag
