/*
 * Assembles the two manual pages from the tables that describe the command lines, so a changed
 * option or command reaches its page without an edit here. Both functions fill a Handbuchseite
 * from top to bottom and return its text. Synopsis lines are put together as finished roff and go
 * in through zeilen(); descriptions are handed over plain, and the page escapes them.
 */
#include "handbuch/Handbuecher.h"

#include "app/Befehlszeile.h"
#include "cli/Befehlstabelle.h"
#include "handbuch/Handbuchseite.h"

namespace {

// TLM_VERSION has to be a string literal, since it is joined to the text at compile time.
const QString Fassung = QStringLiteral("Talmiro " TLM_VERSION);

// A synopsis line: the words given in roff, broken after it.
QStringList uebersicht(const QStringList &zeilen)
{
    // Two calls give three lines: the first, .br, the second. The trailing .br is removed, so the
    // list must not be empty; tlmKatalog() adds two lines of its own to those of the commands.
    QStringList roff;
    for (const QString &z : zeilen)
        roff << z << QStringLiteral(".br");
    roff.removeLast();
    return roff;
}

// The result already holds font escapes. Passed to absatz() it would have its backslashes escaped
// again and show them as text.
QString befehlsaufruf(const Befehlsangabe &b)
{
    QString roff = Handbuchseite::fett(Befehlstabelle::programm()) + QLatin1Char(' ') + Handbuchseite::kopf(b.kopf());
    for (const Optionsangabe &o : b.optionen)
        roff += QStringLiteral(" [") + Handbuchseite::kopf(o.kopf()) + QLatin1Char(']');
    return roff;
}

} // namespace

QString Handbuecher::tlm()
{
    const Befehlszeile::Angabe &argument = Befehlszeile::argument();
    Handbuchseite seite(QStringLiteral("tlm"), Fassung, Befehlszeile::kurz());
    seite.abschnitt(QStringLiteral("ÜBERSICHT"));
    // The brackets are put in between the styled pieces, so they stay upright while the words
    // inside them are in italics.
    seite.zeilen({Handbuchseite::fett(QStringLiteral("tlm")) + QStringLiteral(" [")
                  + Handbuchseite::kursiv(QStringLiteral("Optionen")) + QStringLiteral("] [")
                  + Handbuchseite::kursiv(argument.kopf()) + QLatin1Char(']')});
    seite.abschnitt(QStringLiteral("BESCHREIBUNG"));
    seite.absatz(QStringLiteral("Talmiro (TLM): ") + Befehlszeile::kurz()
                 + QStringLiteral(". Das Fenster braucht eine grafische Anzeige; Hilfe, Version und ein falscher "
                                  "Aufruf werden ohne sie auf der Befehlszeile beantwortet."));
    seite.abschnitt(QStringLiteral("OPTIONEN"));
    for (const Befehlszeile::Angabe &o : Befehlszeile::optionen())
        seite.eintrag(o.kopf(), o.beschreibung);
    seite.abschnitt(QStringLiteral("ARGUMENTE"));
    seite.eintrag(argument.kopf(), argument.beschreibung);
    seite.abschnitt(QStringLiteral("RÜCKGABEWERT"));
    seite.absatz(QStringLiteral("0 nach dem Schließen des Fensters, nach der Hilfe und der Version; %1 bei einem "
                                "falschen Aufruf.")
                     .arg(Befehlszeile::Aufruffehler));
    seite.abschnitt(QStringLiteral("SIEHE AUCH"));
    // The dash is escaped by hand because zeilen() does not do it. .BR sets its arguments in bold
    // and roman by turns and joins them without a space.
    seite.zeilen({QStringLiteral(".BR tlm\\-katalog (1)")});
    return seite.inhalt();
}

QString Handbuecher::tlmKatalog()
{
    Handbuchseite seite(Befehlstabelle::programm(), Fassung, Befehlstabelle::kurz());
    seite.abschnitt(QStringLiteral("ÜBERSICHT"));
    QStringList aufrufe;
    for (const Befehlsangabe &b : Befehlstabelle::befehle())
        aufrufe << befehlsaufruf(b);
    const QString programm = Handbuchseite::fett(Befehlstabelle::programm());
    // These two calls belong to no single command, so they are added by hand after those from the
    // table.
    aufrufe << programm + QLatin1Char(' ') + Handbuchseite::kursiv(QStringLiteral("BEFEHL")) + QLatin1Char(' ')
                   + Handbuchseite::fett(QStringLiteral("--help"));
    aufrufe << programm + QLatin1Char(' ') + Handbuchseite::fett(QStringLiteral("--help")) + QStringLiteral(" | ")
                   + Handbuchseite::fett(QStringLiteral("--version"));
    seite.zeilen(uebersicht(aufrufe));
    seite.abschnitt(QStringLiteral("BESCHREIBUNG"));
    seite.absatz(Befehlstabelle::beschreibung());
    seite.abschnitt(QStringLiteral("BEFEHLE"));
    for (const Befehlsangabe &b : Befehlstabelle::befehle()) {
        // The heading is the command's plain head, without font escapes, because unterabschnitt()
        // escapes what it gets. The description follows it directly and so gets no .PP.
        seite.unterabschnitt(b.kopf());
        seite.absatz(b.beschreibung);
        for (const Optionsangabe &o : b.optionen)
            seite.eintrag(o.kopf(), o.beschreibung);
    }
    seite.abschnitt(QStringLiteral("OPTIONEN"));
    for (const Optionsangabe &o : Befehlstabelle::allgemeineOptionen())
        seite.eintrag(o.kopf(), o.beschreibung);
    seite.abschnitt(QStringLiteral("RÜCKGABEWERT"));
    // The number is the first word of its head, so kopf() sets it in bold like an option's name.
    for (const Rueckgabeangabe &r : Befehlstabelle::rueckgabewerte())
        seite.eintrag(QString::number(r.wert), r.beschreibung);
    seite.abschnitt(QStringLiteral("SIEHE AUCH"));
    seite.zeilen({QStringLiteral(".BR tlm (1)")});
    return seite.inhalt();
}
