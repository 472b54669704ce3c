/*
 * Lets a missing file become a catalogue only by its ending or on request.
 */
#include "cli/Katalogname.h"

#include "store/Dateibefehle.h"
#include "store/Fehler.h"

bool Katalogname::ueblich(const QString &pfad)
{
    return pfad.endsWith(QLatin1String(".tmd"), Qt::CaseInsensitive);
}

void Katalogname::anlegenPruefen(const QString &pfad, bool neu)
{
    // The disk is asked last: with `neu` or the usual ending no file is looked at.
    if (neu || ueblich(pfad) || Dateibefehle::existiert(pfad))
        return;
    throw Fehler(QStringLiteral("Die Datei %1 gibt es nicht; ein neuer Katalog wird nur mit der Endung .tmd "
                                "angelegt, mit --neu auch unter anderem Namen")
                     .arg(pfad));
}
