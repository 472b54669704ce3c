#include "app/Programmstart.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

bool Programmstart::deutscheQtTexte(QCoreApplication &app)
{
    auto *uebersetzung = new QTranslator(&app);
    if (!uebersetzung->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete uebersetzung;
        return false;
    }
    QCoreApplication::installTranslator(uebersetzung);
    return true;
}

void Programmstart::ohneEinstellungen()
{
    // Qt offers no switch for this: the file dialog saves whenever it is destroyed. "/dev/null"
    // is no folder, so no settings file can ever be created below it, whoever runs the
    // program, and none is found there to be read.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}
