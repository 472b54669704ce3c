#include "cli/Werkzeugaufruf.h"

#include <optional>

namespace {

struct Option {
    QString name;
    QString wert;
};

class Leser {
public:
    explicit Leser(const QStringList &argumente) : m_argumente(argumente) {}

    // Splits the arguments after the command into operands and options with their values.
    void lesen(const QStringList &mitWert, const QStringList &ohneWert)
    {
        for (qsizetype i = 1; i < m_argumente.size(); ++i) {
            const QString &a = m_argumente[i];
            if (!a.startsWith(QLatin1String("--")) || a == QLatin1String("--")) {
                operanden << a;
                continue;
            }
            const qsizetype gleich = a.indexOf(u'=');
            const QString name = gleich < 0 ? a : a.left(gleich);
            if (ohneWert.contains(name) && gleich < 0) {
                schalter << name;
            } else if (mitWert.contains(name)) {
                if (gleich >= 0)
                    werte.append({name, a.mid(gleich + 1)});
                else if (i + 1 < m_argumente.size())
                    werte.append({name, m_argumente[++i]});
                else
                    throw Werkzeugaufruf::Ungueltig(QStringLiteral("Option %1 ohne Wert").arg(name));
            } else {
                throw Werkzeugaufruf::Ungueltig(QStringLiteral("Unbekannte Option %1").arg(a));
            }
        }
    }

    std::optional<QString> wert(const QString &name) const
    {
        std::optional<QString> w;
        for (const Option &o : werte)
            if (o.name == name) {
                if (w)
                    throw Werkzeugaufruf::Ungueltig(QStringLiteral("Option %1 mehrfach angegeben").arg(name));
                w = o.wert;
            }
        return w;
    }

    void operandenPruefen(qsizetype anzahl, const QString &befehl) const
    {
        if (operanden.size() < anzahl)
            throw Werkzeugaufruf::Ungueltig(QStringLiteral("%1: zu wenige Angaben").arg(befehl));
        if (operanden.size() > anzahl)
            throw Werkzeugaufruf::Ungueltig(QStringLiteral("%1: überzählige Angabe %2").arg(befehl, operanden[anzahl]));
    }

    QStringList operanden;
    QStringList schalter;
    QList<Option> werte;

private:
    const QStringList &m_argumente;
};

void exportLesen(const Leser &l, Auftrag &a)
{
    l.operandenPruefen(1, QStringLiteral("export"));
    a.datei = l.operanden[0];
    if (const auto format = l.wert(QStringLiteral("--format"))) {
        if (*format == QLatin1String("csv"))
            a.format = Katalogexport::Format::Csv;
        else if (*format == QLatin1String("json"))
            a.format = Katalogexport::Format::Json;
        else
            throw Werkzeugaufruf::Ungueltig(QStringLiteral("Unbekanntes Format %1 (csv oder json)").arg(*format));
    }
    if (const auto ziel = l.wert(QStringLiteral("--ausgabe"))) {
        if (ziel->isEmpty())
            throw Werkzeugaufruf::Ungueltig(QStringLiteral("Option --ausgabe ohne Wert"));
        a.ausgabe = *ziel;
    }
    a.mitGeloeschten = l.schalter.contains(QStringLiteral("--mit-geloeschten"));
    if (l.schalter.contains(QStringLiteral("--roh"))) {
        if (a.format != Katalogexport::Format::Csv)
            throw Werkzeugaufruf::Ungueltig(QStringLiteral("export: --roh gilt nur für CSV"));
        a.format = Katalogexport::Format::CsvRoh;
    }
}

void listeLesen(const Leser &l, Auftrag &a)
{
    l.operandenPruefen(1, QStringLiteral("liste"));
    a.datei = l.operanden[0];
    const auto kategorie = l.wert(QStringLiteral("--kategorie"));
    const auto suche = l.wert(QStringLiteral("--suche"));
    if (kategorie && suche)
        throw Werkzeugaufruf::Ungueltig(QStringLiteral("liste: entweder --kategorie oder --suche"));
    if (kategorie)
        a.auswahl = *kategorie;
    if (suche) {
        a.auswahl = *suche;
        a.suche = true;
    }
}

// The commands that take the catalogue alone, no option.
std::optional<Auftrag::Befehl> einfacherBefehl(const QString &befehl)
{
    if (befehl == QLatin1String("pruefen"))
        return Auftrag::Befehl::Pruefen;
    if (befehl == QLatin1String("verdichten"))
        return Auftrag::Befehl::Verdichten;
    if (befehl == QLatin1String("reparieren"))
        return Auftrag::Befehl::Reparieren;
    return std::nullopt;
}

} // namespace

Auftrag Werkzeugaufruf::lesen(const QStringList &argumente)
{
    Auftrag a;
    if (argumente.isEmpty())
        throw Ungueltig(QStringLiteral("Kein Befehl angegeben"));
    const QString &befehl = argumente[0];
    if (argumente.contains(QStringLiteral("--help"))) {
        a.befehl = Auftrag::Befehl::Hilfe;
        return a;
    }
    if (argumente.contains(QStringLiteral("--version"))) {
        a.befehl = Auftrag::Befehl::Version;
        return a;
    }
    Leser l(argumente);
    if (befehl == QLatin1String("export")) {
        a.befehl = Auftrag::Befehl::Export;
        l.lesen({QStringLiteral("--format"), QStringLiteral("--ausgabe")},
                {QStringLiteral("--mit-geloeschten"), QStringLiteral("--roh")});
        exportLesen(l, a);
    } else if (befehl == QLatin1String("import")) {
        a.befehl = Auftrag::Befehl::Import;
        l.lesen({}, {QStringLiteral("--neu")});
        l.operandenPruefen(2, befehl);
        a.datei = l.operanden[0];
        a.quelle = l.operanden[1];
        a.neu = l.schalter.contains(QStringLiteral("--neu"));
    } else if (const auto einfach = einfacherBefehl(befehl)) {
        a.befehl = *einfach;
        l.lesen({}, {});
        l.operandenPruefen(1, befehl);
        a.datei = l.operanden[0];
    } else if (befehl == QLatin1String("liste")) {
        a.befehl = Auftrag::Befehl::Liste;
        l.lesen({QStringLiteral("--kategorie"), QStringLiteral("--suche")}, {});
        listeLesen(l, a);
    } else if (befehl.startsWith(QLatin1Char('-'))) {
        throw Ungueltig(QStringLiteral("Unbekannte Option %1").arg(befehl));
    } else {
        throw Ungueltig(QStringLiteral("Unbekannter Befehl %1").arg(befehl));
    }
    return a;
}

QString Werkzeugaufruf::hilfe()
{
    return QStringLiteral(
        "Aufruf:\n"
        "  tlm-katalog export DATEI [--format csv|json] [--ausgabe ZIEL] [--mit-geloeschten] [--roh]\n"
        "  tlm-katalog import DATEI QUELLE [--neu]\n"
        "  tlm-katalog pruefen DATEI\n"
        "  tlm-katalog verdichten DATEI\n"
        "  tlm-katalog reparieren DATEI\n"
        "  tlm-katalog liste DATEI [--kategorie K | --suche TEXT]\n"
        "  tlm-katalog --help | --version\n"
        "\n"
        "Befehle:\n"
        "  export      schreibt die Sätze des Katalogs als CSV (für eine Tabellenkalkulation:\n"
        "              UTF-8, \";\", CR LF) oder JSON auf die Standardausgabe oder nach ZIEL;\n"
        "              --mit-geloeschten nimmt die als gelöscht markierten Sätze (Kategorie ~L~) auf;\n"
        "              ein CSV-Feld, das (auch nach Apostrophen) mit =, +, -, @, Tabulator oder CR\n"
        "              beginnt, bekommt ein Apostroph davor, damit eine Tabellenkalkulation es nicht\n"
        "              als Formel ausführt; import nimmt genau dieses Apostroph wieder weg;\n"
        "              --roh schreibt die Felder unverändert\n"
        "  import      hängt die Zeilen einer CSV-Datei (UTF-8 oder Windows-1252, UTF-16 oder UTF-32\n"
        "              mit Byte-Order-Mark; \";\", \",\" oder Tabulator) an den Katalog an, alle oder\n"
        "              keine, auch bei einem Abbruch; die vorige Fassung bleibt als Sicherung DATEI~;\n"
        "              legt DATEI an, wenn sie fehlt (nur mit der Endung .tmd, mit --neu auch\n"
        "              unter anderem Namen); eine Datei, die kein Talmiro-Katalog ist, wird nicht\n"
        "              beschrieben; ein ungültiges Datum wird durch das heutige ersetzt und mit\n"
        "              seiner Zeile gemeldet\n"
        "  pruefen     meldet, was im Katalog beschädigt oder unzulässig ist\n"
        "  verdichten  entfernt die als gelöscht markierten Sätze, wie \"Speichern\" im Fenster,\n"
        "              und einen Rest nach dem letzten ganzen Satz (gesichert in DATEI.rest)\n"
        "  liste       zeigt die Programmliste des Fensters: Name, Kategorie, Index\n"
        "  reparieren  schneidet einen Rest nach dem letzten ganzen Satz (ein abgerissenes Ende,\n"
        "              kürzer als ein Satz) ab und bewahrt ihn zuvor in DATEI.rest auf\n"
        "\n"
        "Ein Katalog mit einem solchen Rest bleibt lesbar: export und liste geben seine ganzen\n"
        "Sätze aus, melden den Rest und enden mit 1; import übernimmt den Rest nicht (er bleibt\n"
        "in der Sicherung DATEI~).\n"
        "\n"
        "Rückgabewerte: 0 erfolgreich; 1 Fehler, abgewiesene Zeile oder Befunde (pruefen);\n"
        "2 falscher Aufruf, bei pruefen auch eine nicht lesbare Datei.\n");
}

QString Werkzeugaufruf::version()
{
    return QStringLiteral("tlm-katalog %1\n").arg(QStringLiteral(TLM_VERSION));
}
