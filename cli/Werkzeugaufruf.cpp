/*
 * Reads a command line in two passes and builds the help from the same table. lesen() parses the
 * general options up to the first operand, which names the command; befehlLesen() then parses the
 * rest with that command's options and checks operands and repeated values. Both passes go through
 * zerlegen(), which turns a parser failure into an Ungueltig. The help functions put their text
 * together from Befehlstabelle, so a change there shows in parsing and help alike.
 */
#include "cli/Werkzeugaufruf.h"

#include "cli/Hilfetext.h"

#include <QCommandLineParser>

namespace {

// An empty `wertname` registers a switch; any other makes the parser expect a value.
void anmelden(QCommandLineParser &leser, const QList<Optionsangabe> &optionen)
{
    for (const Optionsangabe &o : optionen)
        leser.addOption(QCommandLineOption(o.name, o.beschreibung, o.wertname));
}

// The name of an option as given ("--gross", "-x"), without its value.
QString schreibweise(const QStringList &argumente, const QString &name)
{
    // The parser reports names without dashes, so the arguments are searched for the spelling
    // used: for the name "x", "-x=3" gives "-x".
    for (const QString &a : argumente) {
        QString ohneWert = a.section(QLatin1Char('='), 0, 0);
        if (ohneWert.startsWith(QLatin1Char('-'))
            && QStringView(ohneWert).mid(ohneWert.startsWith(QLatin1String("--")) ? 2 : 1) == name)
            return ohneWert;
    }
    return QStringLiteral("--") + name;
}

// Parses `argumente` (the program's name first) with the options of `optionen` registered;
// a failure is thrown in German. Qt's own texts are not translated, and only say what is wrong
// with the first option that failed: that option is found again the way the parser read it.
void zerlegen(QCommandLineParser &leser, const QStringList &argumente, const QList<Optionsangabe> &optionen,
              const Befehlsangabe *befehl)
{
    // By default Qt reads "-abc" as the three options a, b and c. Here it is the one option "abc",
    // which is why the search below strips one dash or two and compares the whole name.
    leser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (leser.parse(argumente))
        return;
    const QStringList unbekannt = leser.unknownOptionNames();
    if (!unbekannt.isEmpty())
        throw Werkzeugaufruf::Ungueltig(
            QStringLiteral("Unbekannte Option %1").arg(schreibweise(argumente, unbekannt.first())), befehl);
    // Starts at 1 to pass over the program's name.
    for (qsizetype i = 1; i < argumente.size(); ++i) {
        const QString &a = argumente[i];
        if (a == QLatin1String("--"))
            break;
        // A lone "-" is an operand, not an option.
        if (!a.startsWith(QLatin1Char('-')) || a.size() == 1) {
            if (!befehl) // before the command: what follows is the command's
                break;
            continue;
        }
        const qsizetype gleich = a.indexOf(QLatin1Char('='));
        const QString name = (gleich < 0 ? a : a.left(gleich)).mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        for (const Optionsangabe &o : optionen) {
            if (o.name != name)
                continue;
            if (o.wertname.isEmpty() && gleich >= 0)
                throw Werkzeugaufruf::Ungueltig(QStringLiteral("Option %1 nimmt keinen Wert an").arg(a.left(gleich)),
                                                befehl);
            // The increment steps over the value, so a value that begins with a dash is not taken
            // for an option. It runs only for an option that needs a value and has no "=";
            // reaching the end there means that the value is absent.
            if (!o.wertname.isEmpty() && gleich < 0 && ++i == argumente.size())
                throw Werkzeugaufruf::Ungueltig(QStringLiteral("Option %1 ohne Wert").arg(a), befehl);
        }
    }
    throw Werkzeugaufruf::Ungueltig(leser.errorText(), befehl); // not reached for the failures Qt knows
}

// Adds the help option for parsing only. befehlLesen() later walks the command's own list, so help
// does not turn up among `schalter`.
QList<Optionsangabe> mitHilfe(const Befehlsangabe &befehl)
{
    QList<Optionsangabe> optionen = befehl.optionen;
    optionen << Befehlstabelle::hilfe();
    return optionen;
}

Auftrag befehlLesen(const Befehlsangabe &befehl, const QStringList &argumente)
{
    const QList<Optionsangabe> optionen = mitHilfe(befehl);
    QCommandLineParser leser;
    anmelden(leser, optionen);
    zerlegen(leser, argumente, optionen, &befehl);
    Auftrag a;
    // The Auftrag keeps a pointer, so the Befehlsangabe must outlive it.
    a.befehl = &befehl;
    // Asked before the operands are counted, so help for a command works without them; `art` is
    // still Hilfe from its default.
    if (leser.isSet(Befehlstabelle::hilfe().name))
        return a;
    a.art = Auftrag::Art::Befehl;
    a.operanden = leser.positionalArguments();
    const qsizetype anzahl = befehl.operanden.size();
    if (a.operanden.size() < anzahl)
        throw Werkzeugaufruf::Ungueltig(QStringLiteral("%1: zu wenige Angaben").arg(befehl.name), &befehl);
    // The index `anzahl` is the first operand too many: with one declared and "a b" given, the
    // message names "b".
    if (a.operanden.size() > anzahl)
        throw Werkzeugaufruf::Ungueltig(
            QStringLiteral("%1: überzählige Angabe %2").arg(befehl.name, a.operanden[anzahl]), &befehl);
    for (const Optionsangabe &o : befehl.optionen) {
        if (o.wertname.isEmpty()) {
            if (leser.isSet(o.name))
                a.schalter << o.name;
            continue;
        }
        // One value per occurrence, so a repeated option is refused instead of one value silently
        // winning. A repeated switch is harmless and entered once.
        const QStringList werte = leser.values(o.name);
        if (werte.size() > 1)
            throw Werkzeugaufruf::Ungueltig(QStringLiteral("Option --%1 mehrfach angegeben").arg(o.name), &befehl);
        if (!werte.isEmpty())
            a.werte.insert(o.name, werte.first());
    }
    return a;
}

QString befehlsblock(const Befehlsangabe &befehl)
{
    QString text
        = QStringLiteral("  ") + befehl.kopf() + QLatin1Char('\n') + Hilfetext::umbrochen(befehl.beschreibung, 6);
    for (const Optionsangabe &o : befehl.optionen)
        text += QStringLiteral("    ") + o.kopf() + QLatin1Char('\n') + Hilfetext::umbrochen(o.beschreibung, 8);
    return text;
}

QString aufrufzeile(const QString &rest)
{
    return QStringLiteral("  ") + Befehlstabelle::programm() + QLatin1Char(' ') + rest + QLatin1Char('\n');
}

} // namespace

std::optional<QString> Auftrag::wert(const QString &option) const
{
    // Tells an option not given (no value) from one given with an empty value, as in "--name=".
    const auto w = werte.constFind(option);
    if (w == werte.cend())
        return std::nullopt;
    return *w;
}

Auftrag Werkzeugaufruf::lesen(const QStringList &argumente)
{
    // The program's own options stand before the command; from the command on, the arguments
    // are read with that command's option set.
    const QList<Optionsangabe> &allgemein = Befehlstabelle::allgemeineOptionen();
    // QCommandLineParser takes the first argument for the program's name and skips it; the second
    // pass puts it in front again for the same reason.
    const QStringList mitName = QStringList{Befehlstabelle::programm()} + argumente;
    QCommandLineParser leser;
    // With this mode "BEFEHL --help" leaves --help among the operands for the second pass, which
    // answers for that command; "--help BEFEHL" is answered here for the whole program.
    leser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    anmelden(leser, allgemein);
    zerlegen(leser, mitName, allgemein, nullptr);
    Auftrag a;
    // Help wins over the version when both are given, and neither needs a command.
    if (leser.isSet(Befehlstabelle::hilfe().name))
        return a;
    if (leser.isSet(Befehlstabelle::version().name)) {
        a.art = Auftrag::Art::Version;
        return a;
    }
    const QStringList rest = leser.positionalArguments();
    if (rest.isEmpty())
        throw Ungueltig(QStringLiteral("Kein Befehl angegeben"));
    const Befehlsangabe *befehl = Befehlstabelle::befehl(rest[0]);
    if (!befehl)
        throw Ungueltig(QStringLiteral("Unbekannter Befehl %1").arg(rest[0]));
    return befehlLesen(*befehl, QStringList{Befehlstabelle::programm()} + rest.mid(1));
}

QString Werkzeugaufruf::hilfe()
{
    QString text = QStringLiteral("Aufruf:\n");
    // The commands are walked twice: first for the call lines, further down for their
    // descriptions.
    for (const Befehlsangabe &b : Befehlstabelle::befehle())
        text += aufrufzeile(b.aufruf());
    text += aufrufzeile(QStringLiteral("BEFEHL --help"));
    text += aufrufzeile(QStringLiteral("--help | --version"));
    text += QLatin1Char('\n') + Hilfetext::umbrochen(Befehlstabelle::beschreibung(), 0);
    text += QStringLiteral("\nBefehle:\n");
    for (const Befehlsangabe &b : Befehlstabelle::befehle())
        text += befehlsblock(b);
    text += QStringLiteral("\nOptionen:\n");
    for (const Optionsangabe &o : Befehlstabelle::allgemeineOptionen())
        text += QStringLiteral("  ") + o.kopf() + QLatin1Char('\n') + Hilfetext::umbrochen(o.beschreibung, 6);
    text += QStringLiteral("\nRückgabewerte:\n");
    for (const Rueckgabeangabe &r : Befehlstabelle::rueckgabewerte())
        text += Hilfetext::daneben(QString::number(r.wert), r.beschreibung, 5);
    return text;
}

QString Werkzeugaufruf::hilfe(const Befehlsangabe &befehl)
{
    return QStringLiteral("Aufruf:\n") + aufrufzeile(befehl.aufruf()) + QLatin1Char('\n') + befehlsblock(befehl);
}

QString Werkzeugaufruf::version()
{
    // TLM_VERSION must be a string literal at compile time, as QStringLiteral accepts nothing
    // else.
    return QStringLiteral("%1 %2\n").arg(Befehlstabelle::programm(), QStringLiteral(TLM_VERSION));
}
