#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

// A folder and its subfolders as sorted "relative/path size hash" lines: equal lists mean the same
// files with the same bytes, and nothing else beside them.
inline QStringList ordnerAbbild(const QString &ordner)
{
    QStringList zeilen;
    const QDir wurzel(ordner);
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        const QString name = wurzel.relativeFilePath(pfad);
        if (it.fileInfo().isDir()) {
            zeilen << name + QLatin1Char('/');
            continue;
        }
        QFile f(pfad);
        const QByteArray inhalt = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unlesbar>");
        zeilen << QStringLiteral("%1 %2 %3")
                      .arg(name)
                      .arg(inhalt.size())
                      .arg(QString::fromLatin1(
                          QCryptographicHash::hash(inhalt, QCryptographicHash::Sha1).toHex().left(12)));
    }
    zeilen.sort();
    return zeilen;
}
