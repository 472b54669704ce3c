/*
 * Builds help text line by line, daneben() reusing umbrochen() for its right-hand column.
 */
#include "cli/Hilfetext.h"

#include <QStringList>

QString Hilfetext::umbrochen(const QString &text, qsizetype einzug)
{
    const QString rand(einzug, QLatin1Char(' '));
    QString ergebnis;
    QString zeile;
    for (const QString &wort : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!zeile.isEmpty() && einzug + zeile.size() + 1 + wort.size() > Zeilenbreite) {
            ergebnis += rand + zeile + QLatin1Char('\n');
            zeile.clear();
        }
        zeile += (zeile.isEmpty() ? QString() : QStringLiteral(" ")) + wort;
    }
    if (!zeile.isEmpty())
        ergebnis += rand + zeile + QLatin1Char('\n');
    return ergebnis;
}

QString Hilfetext::daneben(const QString &kopf, const QString &text, qsizetype spalte)
{
    // The first line's indentation is cut off, as `kopf` fills that space. A `kopf` longer than
    // spalte - 2 is not shortened and pushes the text right.
    const QString rest = umbrochen(text, spalte).mid(spalte);
    return QStringLiteral("  ") + kopf.leftJustified(spalte - 2) + (rest.isEmpty() ? QStringLiteral("\n") : rest);
}
