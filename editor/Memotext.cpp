#include "editor/Memotext.h"

namespace Memotext {

QString ausDatei(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString fuerDatei(const QString &text)
{
    QString t = text;
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

qsizetype laengeInDatei(const QString &text)
{
    return text.size() + text.count(QLatin1Char('\n')) + text.count(QChar::ParagraphSeparator);
}

} // namespace Memotext
