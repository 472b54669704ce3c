#pragma once

#include <QString>

// The description's line breaks. In the file a break is CR LF, though a file written elsewhere
// may hold a lone LF or a lone CR; the memo shows each of them as a line break. The memo's own
// text separates its lines by paragraph separators (U+2029), and Shift+Enter puts a line
// separator (U+2028) inside a line; both are breaks as well.
namespace Memotext {

// The text to show for a description read from a file: every break form as a single line feed.
QString ausDatei(const QString &text);
// The text to store for the memo's text: every break as CR LF, every other character as it is.
QString fuerDatei(const QString &text);
// How many characters fuerDatei(text) takes in the file, each line break counting as two.
qsizetype laengeInDatei(const QString &text);

} // namespace Memotext
