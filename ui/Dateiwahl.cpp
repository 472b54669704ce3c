/*
 * Picks the start folder by testing for write access, and matches a missing catalogue's extension
 * by listing its folder.
 */
#include "ui/Dateiwahl.h"

#include <QDir>
#include <QFileInfo>

const QString Dateiwahl::Endung = QStringLiteral("tmd");

QString Dateiwahl::startordner(const QString &programmOrdner)
{
    const QFileInfo ordner(programmOrdner);
    if (ordner.isDir() && ordner.isWritable())
        return programmOrdner;
    return QDir::homePath() + QLatin1Char('/');
}

QString Dateiwahl::gefunden(const QString &pfad)
{
    const QFileInfo datei(pfad);
    if (datei.exists() || datei.suffix().compare(Endung, Qt::CaseInsensitive) != 0)
        return pfad;
    // The pattern only narrows the listing: "a.*" also matches "a.b.tmd", whose complete base name
    // "a.b" the loop rejects.
    const QString muster = datei.completeBaseName() + QStringLiteral(".*");
    // Sorting by name settles which of several matching files is taken.
    const QStringList nachbarn = datei.dir().entryList({muster}, QDir::Files | QDir::CaseSensitive, QDir::Name);
    for (const QString &name : nachbarn) {
        const QFileInfo nachbar(datei.dir(), name);
        if (nachbar.completeBaseName() == datei.completeBaseName()
            && nachbar.suffix().compare(Endung, Qt::CaseInsensitive) == 0)
            return nachbar.filePath();
    }
    return pfad;
}
