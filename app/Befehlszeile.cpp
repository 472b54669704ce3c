/*
 * Turns the raw arguments into an Ergebnis that says either which catalogue a window opens with,
 * or what to print and with which status to end. Before a GUI application exists the list goes
 * through ohneQtOptionen() first. auswerten() then lets the parser judge the options before it
 * looks at the one path, and helpers turn a URL into a local path or hand back the reason why not.
 * Parser and usage text draw on the same static table.
 */
#include "app/Befehlszeile.h"

#include "cli/Hilfetext.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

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
    // value(0) gives an empty string for an empty list, where at(0) would fail; the fallback name
    // covers that case.
    const QString name = QFileInfo(argumente.value(0)).fileName();
    return name.isEmpty() ? QStringLiteral("tlm") : name;
}

// The options QGuiApplication, QApplication and the X11 platform take out of the arguments,
// with one or two dashes; those of the first list take the next argument as their value.
const QStringList QtOptionenMitWert{"platform",
                                    "platformpluginpath",
                                    "platformtheme",
                                    "plugin",
                                    "qwindowgeometry",
                                    "qwindowicon",
                                    "qwindowtitle",
                                    "session",
                                    "display",
                                    "geometry",
                                    "title",
                                    "icon",
                                    "name",
                                    "visual",
                                    "style",
                                    "stylesheet"};
const QStringList QtOptionenOhneWert{"reverse", "widgetcount", "testability", "nograb", "dograb", "sync"};
// Compared as prefixes, since the value sits in the same argument: "-style=fusion" goes as a whole
// and the next argument stays.
const QStringList QtOptionenMitGleich{"style=", "stylesheet=", "qmljsdebugger="};

// Only "scheme://..." is taken for a URL, so that a path with a colon in it stays a path.
bool istAdresse(const QString &argument)
{
    static const QRegularExpression schema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return schema.match(argument).hasMatch();
}

// The local path a `file://` URL names, its percent-encoded bytes decoded as a file name on the
// command line is; empty, with `grund` set, when it names none.
QString lokalerPfad(const QString &argument, QString &grund)
{
    const QUrl adresse(argument);
    if (!adresse.isValid()) {
        grund = QStringLiteral("Ungültige Adresse: %1").arg(argument);
        return {};
    }
    if (adresse.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) {
        grund = QStringLiteral("Nur Dateien auf diesem Rechner lassen sich öffnen, keine Adresse "
                               "»%1://«: %2")
                    .arg(adresse.scheme(), argument);
        return {};
    }
    const QString rechner = adresse.host();
    if (!rechner.isEmpty() && rechner.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) {
        grund = QStringLiteral("Die Datei liegt auf einem anderen Rechner (%1) und lässt sich nicht "
                               "öffnen: %2")
                    .arg(rechner, argument);
        return {};
    }
    // Decoded to bytes, not to text, so that decodeName() can read them as it reads a name from
    // the file system. The encoded path is plain ASCII, so toLatin1() loses nothing; "%20" becomes
    // one space byte.
    const QByteArray bytes = QByteArray::fromPercentEncoding(adresse.path(QUrl::FullyEncoded).toLatin1());
    // An unescaped '?' or '#' ends the path early, so it is refused; a '#' in a file name has to
    // come as "%23". A decoded "%00" is refused because no file name can hold a null byte.
    if (adresse.hasQuery() || adresse.hasFragment() || bytes.isEmpty() || bytes.contains('\0')) {
        grund = QStringLiteral("Die Adresse nennt keine Datei: %1").arg(argument);
        return {};
    }
    return QFile::decodeName(bytes);
}

} // namespace

// Copies what Qt leaves, in its order: {"tlm", "-platform", "xcb", "a.tmd"} becomes {"tlm",
// "a.tmd"}. Unknown options stay in, so that auswerten() can report them.
QStringList Befehlszeile::ohneQtOptionen(const QStringList &argumente)
{
    QStringList rest;
    for (qsizetype i = 0; i < argumente.size(); ++i) {
        const QString &a = argumente.at(i);
        QString name = a;
        // The program's name at index 0 stays even if it begins with a dash; auswerten() relies on
        // finding it there.
        if (i == 0 || !name.startsWith(QLatin1Char('-'))) {
            rest << a;
            continue;
        }
        name.remove(0, name.startsWith(QLatin1String("--")) ? 2 : 1);
        // The value is skipped unseen, even when it looks like an option: "-title --help" loses
        // both.
        if (QtOptionenMitWert.contains(name))
            ++i; // its value; Qt ignores one left without it at the end
        else if (!QtOptionenOhneWert.contains(name)
                 && std::none_of(QtOptionenMitGleich.begin(), QtOptionenMitGleich.end(),
                                 [&name](const QString &p) { return name.startsWith(p); }))
            rest << a;
    }
    return rest;
}

QString Befehlszeile::version()
{
    return Programmtitel + QLatin1Char(' ') + QStringLiteral(TLM_VERSION) + QLatin1Char('\n');
}

QString Befehlszeile::Angabe::kopf() const
{
    if (argument)
        return namen.join(QStringLiteral(", "));
    QStringList geschrieben;
    for (const QString &n : namen)
        geschrieben << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
    return geschrieben.join(QStringLiteral(", "));
}

// The order is fixed, as auswerten() takes help by index 0 and version by index 1. A further entry
// would show up in aufruf(), but the parser accepts it only once auswerten() adds it too.
const QList<Befehlszeile::Angabe> &Befehlszeile::optionen()
{
    static const QList<Angabe> angaben{
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Zeigt diese Hilfe an.")},
        {{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Zeigt die Version an.")},
    };
    return angaben;
}

const Befehlszeile::Angabe &Befehlszeile::argument()
{
    static const Angabe katalog{{QStringLiteral("Katalog")},
                                QStringLiteral("Katalogdatei (*.tmd), die beim Start geöffnet wird wie mit "
                                               "„Öffnen...“; fehlt sie, fragt das Programm, ob sie erzeugt "
                                               "werden soll. Statt des Pfades geht auch eine Dateiadresse "
                                               "(file:///...), wie Dateimanager sie übergeben."),
                                true};
    return katalog;
}

const QString &Befehlszeile::kurz()
{
    static const QString text = QStringLiteral("Software-Katalog verwalten");
    return text;
}

// Laid out as Qt's own help text is: the names in a column, each text beside them, broken
// into lines of at most 79 characters.
QString Befehlszeile::aufruf(const QString &programm)
{
    // The widest entry sets the column for options and argument alike: "-v, --version" has 13
    // characters, so `spalte` becomes 17 with the gap of 4.
    qsizetype spalte = argument().kopf().size();
    for (const Angabe &o : optionen())
        spalte = std::max(spalte, o.kopf().size());
    spalte += 4;
    const auto eintrag = [spalte](const Angabe &a) { return Hilfetext::daneben(a.kopf(), a.beschreibung, spalte); };
    // Both values go into one arg() call, which replaces them in a single pass: a "%2" within the
    // program's name is not filled in again.
    QString text = QStringLiteral("Aufruf: %1 [Optionen] [%2]\n").arg(programm, argument().kopf()) + Programmtitel
                   + QStringLiteral(": ") + kurz() + QStringLiteral(".\n\nOptionen:\n");
    for (const Angabe &o : optionen())
        text += eintrag(o);
    return text + QStringLiteral("\nArgumente:\n") + eintrag(argument());
}

// The first check that applies decides: parse error, help, version, number of paths, address.
// `argumente` must start with the program's name, which the parser skips and the messages use.
Befehlszeile::Ergebnis Befehlszeile::auswerten(const QStringList &argumente)
{
    const QString programm = programmName(argumente);
    QCommandLineParser leser;
    const QCommandLineOption hilfe(optionen().at(0).namen, optionen().at(0).beschreibung);
    const QCommandLineOption fassung(optionen().at(1).namen, optionen().at(1).beschreibung);
    leser.addOption(hilfe);
    leser.addOption(fassung);

    if (!leser.parse(argumente)) {
        // The options take no value, so a failure that names no unknown option is one given a
        // value ("--help=ja"). The text is our own: Qt's translations are not loaded yet.
        const QStringList unbekannt = leser.unknownOptionNames();
        QString mitWert;
        // Needed only when no option is unknown: then the first argument with a dash and a '=' is
        // the one at fault, and "--help=ja" is reported as "--help".
        for (const QString &a : argumente.mid(1))
            if (a.startsWith(QLatin1Char('-')) && a.contains(QLatin1Char('='))) {
                mitWert = a.section(QLatin1Char('='), 0, 0);
                break;
            }
        const QString grund
            = unbekannt.isEmpty()
                  ? QStringLiteral("Ungültiger Aufruf: Die Option %1 nimmt keinen Wert an.").arg(mitWert)
                  : QStringLiteral("Unbekannte Option: ") + unbekannt.first();
        return beenden(Aufruffehler, QString(),
                       programm + QStringLiteral(": ") + grund + QLatin1String("\n\n") + aufruf(programm));
    }
    // Help wins over version, and both win over the path checks, so "--help a b" still ends with
    // status 0.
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
    if (pfade.isEmpty())
        return e;
    QString pfad = pfade.first();
    if (istAdresse(pfad)) {
        QString grund;
        pfad = lokalerPfad(pfad, grund);
        if (pfad.isEmpty())
            return beenden(Aufruffehler, QString(), programm + QStringLiteral(": ") + grund + QLatin1Char('\n'));
    }
    // A relative path is resolved against the working directory: "../a.tmd" in /home/x gives
    // "/home/a.tmd". Whether the file exists is not checked here.
    e.katalog = QDir::cleanPath(QFileInfo(pfad).absoluteFilePath());
    return e;
}
