/*
 * Rewrites line breaks between the file's form and the memo's in one pass that takes CR LF as a
 * single break. laengeInDatei() repeats that scan without building the text, so both loops must
 * agree on what a break is.
 */
#include "editor/Memotext.h"

namespace Memotext {
namespace {

bool istUmbruch(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator
           || c == QChar::LineSeparator;
}

// Replaces every break of `text` by `umbruch`; CR LF counts as one break.
QString umbrueche(const QString &text, QStringView umbruch)
{
    QString t;
    t.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!istUmbruch(c)) {
            t += c;
            continue;
        }
        // Skips the LF of a pair: CR LF gives one break, LF CR gives two.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        t += umbruch;
    }
    return t;
}

} // namespace

QString ausDatei(const QString &text)
{
    return umbrueche(text, u"\n");
}

QString fuerDatei(const QString &text)
{
    return umbrueche(text, u"\r\n");
}

qsizetype laengeInDatei(const QString &text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        // After a skipped LF, c is still the CR, so the pair adds 2: "a\r\nb" counts 4.
        n += istUmbruch(c) ? 2 : 1;
    }
    return n;
}

} // namespace Memotext
