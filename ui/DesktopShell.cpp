#include "DesktopShell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

int DesktopShell::ausfuehren(QWidget * /*besitzer*/, const QString &aktion,
                             const QString &dokument, const QString & /*parameter*/,
                             const QString &verzeichnis, int /*anzeige*/)
{
    if (!aktion.isEmpty() && aktion.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        return KeineZuordnung;

    // A bare name is looked up where the process stands right now (or in the given folder).
    const QDir basis = verzeichnis.isEmpty() ? QDir::current() : QDir(verzeichnis);
    const QFileInfo datei(basis, dokument);
    if (dokument.isEmpty() || !datei.exists())
        return DateiNichtGefunden;

    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(datei.absoluteFilePath())))
        return KeineZuordnung;
    return Erfolg;
}
