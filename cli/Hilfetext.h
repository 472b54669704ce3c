#pragma once

#include <QString>

// The help texts both programs print on a terminal: words broken into lines of at most 79
// characters, as Qt's own help text is.
namespace Hilfetext {

inline constexpr qsizetype Zeilenbreite = 79;

// `text` in lines of at most Zeilenbreite characters (a longer word stands alone), each
// indented by `einzug` blanks and ended by a line break; nothing for a text without words.
QString umbrochen(const QString &text, qsizetype einzug);

// `kopf` after two blanks in a column `spalte` characters wide, and `text` broken beside it,
// its further lines indented to that column.
QString daneben(const QString &kopf, const QString &text, qsizetype spalte);

} // namespace Hilfetext
