#pragma once

#include <QString>

// The description's line breaks: CR LF in the file, a single line feed in the editor.
namespace Memotext {

QString ausDatei(const QString &text);
QString fuerDatei(const QString &text);
// How many characters `text` takes in the file, each line break counting as two.
qsizetype laengeInDatei(const QString &text);

} // namespace Memotext
