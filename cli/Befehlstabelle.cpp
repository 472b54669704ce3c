/*
 * Holds the command line as constant tables and builds from them the short forms a user reads.
 * Each table is a static inside its function, made on the first call and then shared, so
 * references and pointers into it stay valid while the program runs. befehl() finds a command's
 * row, option() one of that command's options, and kopf() and aufruf() put their parts together as
 * text. The rows only describe: a command is run by its caller through the member pointer in its
 * row.
 */
#include "cli/Befehlstabelle.h"

#include "cli/Katalogbefehle.h"

namespace {

// An option without a value: the empty value name and the empty list of values are what mark it as
// one, and kopf() then gives the bare "--roh".
Optionsangabe schalter(const char *name, const QString &beschreibung)
{
    return {QString::fromLatin1(name), QString(), beschreibung, {}, Dateiart::Keine};
}

// An option that takes a value. Names go through fromLatin1 and so have to stay within Latin-1,
// while the description arrives as a finished QString. Without `werte` the value is free text, and
// `art` says whether it names a file.
Optionsangabe mitWert(const char *name, const char *wertname, const QString &beschreibung, QStringList werte = {},
                      Dateiart art = Dateiart::Keine)
{
    return {QString::fromLatin1(name), QString::fromLatin1(wertname), beschreibung, std::move(werte), art};
}

} // namespace

QString Optionsangabe::kopf() const
{
    QString k = QStringLiteral("--") + name;
    // A fixed set of values wins over the value name: export's format has both, and gives
    // "--format csv|json|xlsx" and not "--format FORMAT". With neither, the name stands alone.
    if (!werte.isEmpty())
        k += QLatin1Char(' ') + werte.join(QLatin1Char('|'));
    else if (!wertname.isEmpty())
        k += QLatin1Char(' ') + wertname;
    return k;
}

// Operands stand without brackets and in the order of the row, which makes "import DATEI QUELLE"
// of import.
QString Befehlsangabe::kopf() const
{
    QString k = name;
    for (const Operandangabe &o : operanden)
        k += QLatin1Char(' ') + o.name;
    return k;
}

// Adds each of the command's own options in brackets, as in "import DATEI QUELLE [--neu]". A
// command without options, such as pruefen, gives the same text as kopf(). --help and --version
// are not in `optionen` and so do not appear.
QString Befehlsangabe::aufruf() const
{
    QString a = kopf();
    for (const Optionsangabe &o : optionen)
        a += QStringLiteral(" [") + o.kopf() + QLatin1Char(']');
    return a;
}

// Looks for the exact name, without dashes and with case counting, among this command's own
// options only: "help" gives nullptr here and has to be looked up in allgemeineOptionen(). The
// pointer leads into `optionen` and lasts as long as that list is left unchanged.
const Optionsangabe *Befehlsangabe::option(const QString &gesucht) const
{
    for (const Optionsangabe &o : optionen)
        if (o.name == gesucht)
            return &o;
    return nullptr;
}

const QString &Befehlstabelle::programm()
{
    static const QString name = QStringLiteral("tlm-katalog");
    return name;
}

const QString &Befehlstabelle::kurz()
{
    static const QString text = QStringLiteral("Software-Katalog von Talmiro auf der Befehlszeile: Export, Import, "
                                               "Prüfung, Verdichtung, Liste und Reparatur");
    return text;
}

const QString &Befehlstabelle::beschreibung()
{
    static const QString text = QStringLiteral(
        "tlm-katalog arbeitet auf denselben Katalogdateien (*.tmd) wie das Fenster tlm, mit denselben Prüfungen "
        "und Sperren. Optionen dürfen vor, zwischen und nach den Angaben stehen, als --name WERT oder "
        "--name=WERT; ein Wert wird genommen, wie er steht, auch wenn er mit - beginnt. Nach -- ist alles "
        "eine Angabe.");
    return text;
}

// clang-format off
const QList<Befehlsangabe> &Befehlstabelle::befehle()
{
    // The first operand of every command below, copied into each row.
    const Operandangabe datei{QStringLiteral("DATEI"), Dateiart::Katalog};
    // The values of a row follow the order of the members of Befehlsangabe: name, operands,
    // options, description, the member to run, the status on failure. pruefen alone fails with
    // Aufruffehler, since its Fehlschlag already means that something was found. A row has no
    // place for a default value or for options that exclude each other: that csv is the default,
    // or that suche and kategorie do not go together, stands here only as help text and must agree
    // with the code that runs the command.
    static const QList<Befehlsangabe> tabelle{
        {QStringLiteral("export"), {datei},
         {mitWert("format", "FORMAT",
           QStringLiteral("Das Format der Ausgabe: CSV (UTF-8 mit Byte-Order-Mark, \";\", CR LF), JSON oder "
                          "xlsx; Vorgabe csv. Für eine Tabellenkalkulation ist xlsx am besten: jede Zelle ist Text "
                          "und bleibt, wie sie ist (\"1.0\", \"12,50 €\", \"01.02.2003\"); die Spalte "
                          "\"Datum (Datum)\" hat das gültige Datum zusätzlich als Datumszelle zum Sortieren. "
                          "Eine xlsx-Mappe geht nur in eine Datei (--ausgabe) oder eine Pipe."),
           {QStringLiteral("csv"), QStringLiteral("json"), QStringLiteral("xlsx")}),
          mitWert("ausgabe", "ZIEL", QStringLiteral("Schreibt nach ZIEL statt auf die Standardausgabe."), {},
                  Dateiart::Beliebig),
          schalter("mit-geloeschten", QStringLiteral("Nimmt die als gelöscht markierten Sätze (Kategorie ~L~) auf.")),
          schalter("roh", QStringLiteral("Schreibt die CSV-Felder unverändert, ohne Apostroph vor einer Formel."))},
         QStringLiteral("Schreibt die Sätze des Katalogs DATEI auf die Standardausgabe oder nach ZIEL. Ein "
                        "CSV-Feld, das (auch nach Apostrophen) mit =, +, -, @, Tabulator oder CR beginnt, bekommt "
                        "ein Apostroph davor, damit eine Tabellenkalkulation es nicht als Formel ausführt; import "
                        "nimmt genau dieses Apostroph wieder weg."),
         &Katalogbefehle::exportieren, Katalogbefehle::Fehlschlag},
        {QStringLiteral("import"), {datei, {QStringLiteral("QUELLE"), Dateiart::Csv}},
         {schalter("neu", QStringLiteral("Legt eine fehlende DATEI auch unter einem Namen ohne die Endung .tmd an."))},
         QStringLiteral("Hängt die Zeilen der CSV-Datei QUELLE (UTF-8 oder Windows-1252, UTF-16 oder UTF-32 mit "
                        "Byte-Order-Mark; \";\", \",\" oder Tabulator) an den Katalog DATEI an, alle oder keine, "
                        "auch bei einem Abbruch; die vorige Fassung bleibt als Sicherung DATEI~. Legt DATEI an, "
                        "wenn sie fehlt (nur mit der Endung .tmd). Eine Datei, die kein Talmiro-Katalog ist, wird "
                        "nicht beschrieben. Ein ungültiges Datum wird durch das heutige ersetzt und mit seiner "
                        "Zeile gemeldet."),
         &Katalogbefehle::importieren, Katalogbefehle::Fehlschlag},
        {QStringLiteral("pruefen"), {datei}, {},
         QStringLiteral("Meldet, was im Katalog DATEI beschädigt oder unzulässig ist."),
         &Katalogbefehle::pruefen, Katalogbefehle::Aufruffehler},
        {QStringLiteral("verdichten"), {datei}, {},
         QStringLiteral("Entfernt die als gelöscht markierten Sätze aus DATEI, wie \"Speichern\" im Fenster; "
                        "die vorige Fassung bleibt als Sicherung DATEI~. Ein Rest nach dem letzten ganzen Satz "
                        "fällt mit weg und wird in DATEI.rest gesichert."),
         &Katalogbefehle::verdichten, Katalogbefehle::Fehlschlag},
        {QStringLiteral("liste"), {datei},
         {mitWert("kategorie", "K", QStringLiteral("Zeigt nur die Programme der Kategorie K, wie die Auswahl im Fenster.")),
          mitWert("suche", "TEXT",
                  QStringLiteral("Zeigt nur die Programme, die TEXT enthalten, wie die Suche im Fenster; nicht "
                                 "zusammen mit --kategorie."))},
         QStringLiteral("Zeigt die Programmliste des Fensters: Name, Kategorie und Index, durch Tabulatoren "
                        "getrennt, eine Zeile je Programm."),
         &Katalogbefehle::liste, Katalogbefehle::Fehlschlag},
        {QStringLiteral("reparieren"), {datei}, {},
         QStringLiteral("Schneidet einen Rest nach dem letzten ganzen Satz (ein abgerissenes Ende, kürzer als ein "
                        "Satz) von DATEI ab und bewahrt ihn zuvor in DATEI.rest auf. Ein Katalog mit einem solchen "
                        "Rest bleibt lesbar: export und liste geben seine ganzen Sätze aus, melden den Rest und "
                        "enden mit 1; import übernimmt den Rest nicht (er bleibt in der Sicherung DATEI~)."),
         &Katalogbefehle::reparieren, Katalogbefehle::Fehlschlag},
        {QStringLiteral("bericht"), {datei},
         {mitWert("ausgabe", "ZIEL",
                  QStringLiteral("Schreibt den Bericht nach ZIEL: ein Name auf .pdf gibt eine PDF-Datei mit den "
                                 "Seiten des Drucks (A4), einer auf .html eine HTML-Datei, die ohne Netz lesbar ist."),
                  {}, Dateiart::Beliebig),
          mitWert("kategorie", "K", QStringLiteral("Nur die Programme der Kategorie K, wie die Auswahl im Fenster.")),
          mitWert("suche", "TEXT",
                  QStringLiteral("Nur die Programme, die TEXT enthalten, wie die Suche im Fenster; nicht zusammen "
                                 "mit --kategorie.")),
          schalter("ohne-beschreibung", QStringLiteral("Lässt die Beschreibung unter jedem Programm weg."))},
         QStringLiteral("Schreibt den Bericht, den \"Drucken...\" im Fenster druckt: die Programme nach "
                        "Kategorien, je Seite Kopf und Seitenzahl, am Ende die Anzahl je Kategorie."),
         &Katalogbefehle::bericht, Katalogbefehle::Fehlschlag},
    };
    return tabelle;
}

const QList<Optionsangabe> &Befehlstabelle::allgemeineOptionen()
{
    // The order counts: hilfe() takes the first entry and version() the second by position, so a
    // new option belongs after these two.
    static const QList<Optionsangabe> optionen{
        schalter("help", QStringLiteral("Zeigt diese Hilfe an; nach einem Befehl die Hilfe zu diesem Befehl.")),
        schalter("version", QStringLiteral("Zeigt die Version an.")),
    };
    return optionen;
}

const Optionsangabe &Befehlstabelle::hilfe()
{
    return allgemeineOptionen().at(0);
}

const Optionsangabe &Befehlstabelle::version()
{
    return allgemeineOptionen().at(1);
}

const QList<Rueckgabeangabe> &Befehlstabelle::rueckgabewerte()
{
    // The numbers come from the constants the commands' rows use too, so the documented status
    // follows when a constant changes.
    static const QList<Rueckgabeangabe> werte{
        {Katalogbefehle::Erfolg, QStringLiteral("erfolgreich")},
        {Katalogbefehle::Fehlschlag, QStringLiteral("Fehler, abgewiesene Zeile oder Befunde (pruefen)")},
        {Katalogbefehle::Aufruffehler, QStringLiteral("falscher Aufruf, bei pruefen auch eine nicht lesbare Datei")},
    };
    return werte;
}
// clang-format on

const Befehlsangabe *Befehlstabelle::befehl(const QString &name)
{
    // Bound by reference, since the address returned must be that of the row in the table and not
    // of a copy that ends with the loop.
    for (const Befehlsangabe &b : befehle())
        if (b.name == name)
            return &b;
    // An unknown name, also one in another case such as "Export", gives null, which the caller
    // must check before using the row.
    return nullptr;
}
