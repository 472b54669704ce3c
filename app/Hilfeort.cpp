/*
 * Builds the help document's path from the program's folder; the result is empty when no file lies
 * there.
 */
#include "app/Hilfeort.h"

#include <QDir>
#include <QFileInfo>

QString Hilfeort::eigeneHilfe(const QString &programmOrdner)
{
    const QFileInfo dokument(QDir(programmOrdner), QStringLiteral(TLM_HILFE_RELATIV "/" TLM_HILFE_NAME));
    return dokument.isFile() ? QDir::cleanPath(dokument.absoluteFilePath()) : QString();
}
