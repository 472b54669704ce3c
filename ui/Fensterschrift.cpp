/*
 * Builds a font by family name and gives Qt substitutes to try when that family is missing.
 */
#include "ui/Fensterschrift.h"

#include <QStringList>

QFont fensterSchrift()
{
    // The static initialiser runs once, so later calls do not register the substitutes again.
    static const bool ersatzBekannt = [] {
        QFont::insertSubstitutions(
            QStringLiteral("MS Sans Serif"),
            {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica")});
        return true;
    }();
    Q_UNUSED(ersatzBekannt);
    QFont schrift(QStringLiteral("MS Sans Serif"));
    schrift.setStyleHint(QFont::SansSerif);
    schrift.setPointSize(8);
    return schrift;
}
