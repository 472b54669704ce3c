#include "app/Befehlszeile.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {

const QString Programmtitel = QStringLiteral("Talmiro (TLM)");

Befehlszeile::Ergebnis beenden(int rueckgabe, const QString &ausgabe, const QString &fehler)
{
    Befehlszeile::Ergebnis e;
    e.fensterOeffnen = false;
    e.rueckgabe = rueckgabe;
    e.ausgabe = ausgabe;
    e.fehler = fehler;
    return e;
}

QString programmName(const QStringList &argumente)
{
    const QString name = QFileInfo(argumente.value(0)).fileName();
    return name.isEmpty() ? QStringLiteral("tlm") : name;
}

} // namespace

QString Befehlszeile::version()
{
    return Programmtitel + QLatin1Char(' ') + QStringLiteral(TLM_VERSION) + QLatin1Char('\n');
}

QString Befehlszeile::aufruf(const QString &programm)
{
    return QStringLiteral("Aufruf: ") + programm
           + QStringLiteral(" [Optionen] [Katalog]\n"
                            "Talmiro (TLM): Software-Katalog verwalten.\n"
                            "\n"
                            "Optionen:\n"
                            "  -h, --help     Zeigt diese Hilfe an.\n"
                            "  -v, --version  Zeigt die Version an.\n"
                            "\n"
                            "Argumente:\n"
                            "  Katalog        Katalogdatei (*.tmd), die beim Start geöffnet wird wie mit\n"
                            "                 „Öffnen...“; fehlt sie, fragt das Programm, ob sie erzeugt\n"
                            "                 werden soll.\n");
}

Befehlszeile::Ergebnis Befehlszeile::auswerten(const QStringList &argumente)
{
    const QString programm = programmName(argumente);
    QCommandLineParser leser;
    const QCommandLineOption hilfe({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption fassung({QStringLiteral("v"), QStringLiteral("version")}, QString());
    leser.addOption(hilfe);
    leser.addOption(fassung);

    if (!leser.parse(argumente)) {
        const QStringList unbekannt = leser.unknownOptionNames();
        const QString grund = unbekannt.isEmpty() ? QStringLiteral("Ungültiger Aufruf: ") + leser.errorText()
                                                  : QStringLiteral("Unbekannte Option: ") + unbekannt.first();
        return beenden(Aufruffehler, QString(),
                       programm + QStringLiteral(": ") + grund + QLatin1String("\n\n") + aufruf(programm));
    }
    if (leser.isSet(hilfe))
        return beenden(0, aufruf(programm), QString());
    if (leser.isSet(fassung))
        return beenden(0, version(), QString());

    const QStringList pfade = leser.positionalArguments();
    if (pfade.size() > 1)
        return beenden(Aufruffehler, QString(),
                       programm + QStringLiteral(": Zu viele Argumente: es kann nur ein Katalog geöffnet werden.\n\n")
                           + aufruf(programm));
    Ergebnis e;
    if (!pfade.isEmpty())
        e.katalog = QDir::cleanPath(QFileInfo(pfade.first()).absoluteFilePath());
    return e;
}
