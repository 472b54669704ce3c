/*
 * Turns the arguments of the command line into a call of one command and its outcome into an exit
 * code. The argument list is parsed into an Auftrag, whose command entry holds a pointer to the
 * member function that befehl calls. The commands check their options, leave the file work to
 * other classes and word the result. Reports go to standard output and messages to m_fehler, so
 * redirected output stays free of them. Exceptions from a command end in ausfuehren, which reports
 * them and picks the exit code.
 */
#include "cli/Katalogbefehle.h"

#include "cli/Ausgabe.h"
#include "cli/Datumsersatz.h"
#include "cli/KatalogListe.h"
#include "cli/KatalogPruefung.h"
#include "cli/Katalogbericht.h"
#include "cli/Katalogexport.h"
#include "cli/Katalogimport.h"
#include "cli/Katalogname.h"
#include "store/DateiFehler.h"
#include "store/Dateisystem.h"
#include "store/Restabtrennung.h"
#include "store/Verdichtung.h"

#include <optional>

#include <unistd.h>

namespace {

// Sets up an output of its own for a complete text, so it suits commands that report once at the
// end; those that stream records hold an Ausgabe themselves.
void ausgeben(const QString &text)
{
    Ausgabe aus = Ausgabe::standard();
    aus.puffer() = text.toStdString();
    aus.abschliessen();
}

QString saetze(std::uint64_t n)
{
    return n == 1 ? QStringLiteral("1 Satz") : QStringLiteral("%1 Sätze").arg(n);
}

QString bytesText(std::size_t n)
{
    return n == 1 ? QStringLiteral("1 Byte") : QStringLiteral("%1 Bytes").arg(n);
}

// A CSV written over the catalogue itself would cost the catalogue.
void nichtAufDenKatalog(const QString &katalog, const QString &ziel)
{
    // Both lookups must succeed before the files are compared. A target that does not exist yet
    // therefore passes, and a missing catalogue is left for the command itself to report.
    Dateisystem &fs = Dateisystem::aktuell();
    Dateisystem::Eigenschaften k, z;
    if (fs.eigenschaften(katalog, k, true) == 0 && fs.eigenschaften(ziel, z, true) == 0 && k.gleicheDatei(z))
        throw Fehler(QStringLiteral("%1: Das Ziel ist der Katalog selbst").arg(ziel));
}

// "csv, json oder xlsx"
QString aufgezaehlt(QStringList werte)
{
    // The list must not be empty, as takeLast needs an element. It is taken by value, so the
    // command's own list of values stays whole.
    const QString letzter = werte.takeLast();
    return werte.isEmpty() ? letzter : werte.join(QStringLiteral(", ")) + QStringLiteral(" oder ") + letzter;
}

// The window's choice as liste and bericht take it: --kategorie K, --suche TEXT, or "Alles".
struct Listenwahl {
    // A category name, or the text to search for when suche is set.
    QString auswahl;
    bool suche = false;
};

Listenwahl listenwahl(const Auftrag &auftrag)
{
    const std::optional<QString> kategorie = auftrag.wert(QStringLiteral("kategorie"));
    const std::optional<QString> suche = auftrag.wert(QStringLiteral("suche"));
    if (kategorie && suche)
        throw Werkzeugaufruf::Ungueltig(
            QStringLiteral("%1: entweder --kategorie oder --suche").arg(auftrag.befehl->name), auftrag.befehl);
    // Presence decides, not content: an empty --suche that was given still makes this a search.
    // Both options together were refused above, so value_or does not hide a category here.
    return {suche.value_or(kategorie.value_or(QStringLiteral("Alles"))), suche.has_value()};
}

// Maps --format and --roh to one format, with csv as the default. The order of the tests matters:
// "xlsx" with --roh falls past its own return, passes the test for unknown names and ends at the
// complaint about --roh, while an unknown name is reported as such even with --roh.
Katalogexport::Format exportformat(const Auftrag &auftrag)
{
    const QString name = auftrag.wert(QStringLiteral("format")).value_or(QStringLiteral("csv"));
    const bool roh = auftrag.gesetzt(QStringLiteral("roh"));
    if (name == QLatin1String("csv"))
        return roh ? Katalogexport::Format::CsvRoh : Katalogexport::Format::Csv;
    if (name == QLatin1String("xlsx") && !roh)
        return Katalogexport::Format::Xlsx;
    if (name != QLatin1String("json") && name != QLatin1String("xlsx"))
        throw Werkzeugaufruf::Ungueltig(
            QStringLiteral("Unbekanntes Format %1 (%2)")
                .arg(name, aufgezaehlt(auftrag.befehl->option(QStringLiteral("format"))->werte)),
            auftrag.befehl);
    if (roh)
        throw Werkzeugaufruf::Ungueltig(QStringLiteral("export: --roh gilt nur für CSV"), auftrag.befehl);
    // Just "json" without --roh gets this far.
    return Katalogexport::Format::Json;
}

} // namespace

void Katalogbefehle::melden(const QString &text)
{
    m_fehler << "tlm-katalog: " << mitSchlusspunkt(text).toStdString() << '\n' << std::flush;
}

int Katalogbefehle::ausfuehren(const QStringList &argumente)
{
    try {
        // Ungueltig from parsing is caught here because there is no Auftrag yet; the overload
        // called with the finished Auftrag handles the failures of the command itself.
        return ausfuehren(Werkzeugaufruf::lesen(argumente));
    } catch (const Werkzeugaufruf::Ungueltig &f) {
        return falscherAufruf(f);
    }
}

// A wrong call: its reason, then the usage of the command it concerns, or of all.
int Katalogbefehle::falscherAufruf(const Werkzeugaufruf::Ungueltig &fehler)
{
    melden(fehler.text());
    const QString hilfe = fehler.befehl ? Werkzeugaufruf::hilfe(*fehler.befehl) : Werkzeugaufruf::hilfe();
    m_fehler << '\n' << hilfe.toStdString() << std::flush;
    return Aufruffehler;
}

// The one place where a command's failure is caught and reported.
int Katalogbefehle::ausfuehren(const Auftrag &auftrag)
{
    // std::bad_alloc derives from std::exception, so its handler has to stay ahead of the general
    // one or its German text would be lost. A DateiFehler is reported with the catalogue's name in
    // front, a Fehler with its text alone.
    try {
        return befehl(auftrag);
    } catch (const Werkzeugaufruf::Ungueltig &f) {
        return falscherAufruf(f);
    } catch (const DateiFehler &f) {
        melden(QStringLiteral("%1: %2").arg(auftrag.datei(), f.text()));
    } catch (const Fehler &f) {
        melden(f.text());
    } catch (const std::bad_alloc &) {
        melden(QStringLiteral("Zu wenig Arbeitsspeicher"));
    } catch (const std::exception &f) {
        melden(QString::fromLocal8Bit(f.what()));
    }
    // The command's entry sets its own code for failure, which lets pruefen tell an unreadable
    // file from one with findings. Help and version can come without a command and then fall back
    // to Fehlschlag.
    return auftrag.befehl ? auftrag.befehl->rueckgabeBeiFehler : Fehlschlag;
}

int Katalogbefehle::befehl(const Auftrag &auftrag)
{
    switch (auftrag.art) {
    case Auftrag::Art::Hilfe:
        ausgeben(auftrag.befehl ? Werkzeugaufruf::hilfe(*auftrag.befehl) : Werkzeugaufruf::hilfe());
        return Erfolg;
    case Auftrag::Art::Version: ausgeben(Werkzeugaufruf::version()); return Erfolg;
    case Auftrag::Art::Befehl: break;
    }
    // An Auftrag of the kind Befehl must carry a command, since the pointer is used here without a
    // test; for help it may be null.
    return (this->*auftrag.befehl->ausfuehren)(auftrag);
}

int Katalogbefehle::exportieren(const Auftrag &auftrag)
{
    const Katalogexport::Format format = exportformat(auftrag);
    const QString ziel = auftrag.wert(QStringLiteral("ausgabe")).value_or(QString());
    // An --ausgabe with an empty value is refused, because an empty ziel stands for standard
    // output from here on.
    if (auftrag.wert(QStringLiteral("ausgabe")) && ziel.isEmpty())
        throw Werkzeugaufruf::Ungueltig(QStringLiteral("Option --ausgabe ohne Wert"), auftrag.befehl);
    if (!ziel.isEmpty())
        nichtAufDenKatalog(auftrag.datei(), ziel);
    else if (format == Katalogexport::Format::Xlsx && isatty(STDOUT_FILENO))
        throw Fehler(QStringLiteral("Eine xlsx-Tabelle ist nichts für das Terminal: --ausgabe ZIEL.xlsx angeben"));
    // The output is set up after the format, the target and the terminal have been checked, so a
    // refused call does not get as far as the target.
    Ausgabe aus = ziel.isEmpty() ? Ausgabe::standard() : Ausgabe::datei(ziel);
    const std::size_t fragment
        = Katalogexport::exportieren(auftrag.datei(), format, auftrag.gesetzt(QStringLiteral("mit-geloeschten")), aus);
    return fragmentMelden(auftrag.datei(), fragment);
}

int Katalogbefehle::fragmentMelden(const QString &katalog, std::size_t bytes)
{
    if (bytes == 0)
        return Erfolg;
    // One arg call with all four values replaces both %1 with the path and does not scan inserted
    // text again, so a path containing "%2" stays as it is. With 5 bytes the rest reads "5 Bytes"
    // and the result is Fehlschlag, although the whole records were delivered.
    melden(QStringLiteral("%1: %2: nach dem letzten ganzen Satz steht ein Rest von %3; ausgegeben sind die ganzen "
                          "Sätze. »tlm-katalog reparieren %1« schneidet den Rest ab und bewahrt ihn in %4 auf")
               .arg(katalog, DateiFehler::textFuer(DateiFehler::LesenHinterEnde), bytesText(bytes),
                    Restabtrennung::pfad(katalog)));
    return Fehlschlag;
}

int Katalogbefehle::importieren(const Auftrag &auftrag)
{
    const QString &quelle = auftrag.operanden[1];
    Katalogname::anlegenPruefen(auftrag.datei(), auftrag.gesetzt(QStringLiteral("neu")));
    // Set up before the import and asked for its count afterwards. The lambda refers to `quelle`,
    // which lives in the Auftrag and so outlasts this object.
    Datumsersatz ersatz([&](const QString &meldung) { melden(QStringLiteral("%1, %2").arg(quelle, meldung)); });
    const Katalogimport::Ergebnis e = Katalogimport::importieren(auftrag.datei(), quelle, m_heute);
    // Three records with one replaced date give "3 Sätze angehängt, 1 mit heutigem Datum."; the
    // backup follows if there is one.
    QString text = QStringLiteral("%1 angehängt").arg(saetze(e.angehaengt));
    if (ersatz.anzahl() > 0)
        text += QStringLiteral(", %1 mit heutigem Datum").arg(ersatz.anzahl());
    text += QLatin1Char('.');
    if (!e.sicherung.isEmpty())
        text += QStringLiteral(" Sicherung: %1").arg(e.sicherung);
    ausgeben(text + QLatin1Char('\n'));
    // A leftover fragment is told but does not change the exit code, unlike in exportieren and
    // liste.
    if (e.fragment > 0)
        melden(QStringLiteral(
                   "%1: Rest von %2 nach dem letzten ganzen Satz nicht übernommen; er bleibt in der Sicherung %3")
                   .arg(auftrag.datei(), bytesText(e.fragment), e.sicherung));
    return Erfolg;
}

int Katalogbefehle::pruefen(const Auftrag &auftrag)
{
    Ausgabe aus = Ausgabe::standard();
    const KatalogPruefung::Ergebnis e = KatalogPruefung::pruefen(auftrag.datei(), aus);
    // Appended to the buffer the findings went through, so the summary stands last. If the check
    // throws, it is not written.
    aus.puffer() += (e.zusammenfassung() + QLatin1Char('\n')).toStdString();
    aus.abschliessen();
    return e.befunde == 0 ? Erfolg : Fehlschlag;
}

int Katalogbefehle::verdichten(const Auftrag &auftrag)
{
    // Without a value there is nothing to replace: the report is "0 Sätze entfernt." and names no
    // backup. The object is kept until the end because the fragment's size and backup are read
    // from it.
    std::optional<Verdichtung> v = Verdichtung::vorbereiten(auftrag.datei());
    std::uint64_t entfernt = 0;
    QString sicherung;
    if (v) {
        sicherung = v->ersetzen().sicherungsPfad();
        entfernt = v->entfernt();
    }
    QString text = QStringLiteral("%1 entfernt.").arg(saetze(entfernt));
    if (!sicherung.isEmpty())
        text += QStringLiteral(" Sicherung: %1").arg(sicherung);
    ausgeben(text + QLatin1Char('\n'));
    if (v && v->fragmentGroesse() > 0)
        melden(QStringLiteral("%1: Rest von %2 nach dem letzten ganzen Satz entfernt und in %3 gesichert")
                   .arg(auftrag.datei(), bytesText(v->fragmentGroesse()), v->fragmentSicherung()));
    return Erfolg;
}

int Katalogbefehle::liste(const Auftrag &auftrag)
{
    const Listenwahl wahl = listenwahl(auftrag);
    Ausgabe aus = Ausgabe::standard();
    const std::size_t fragment = KatalogListe(wahl.auswahl, wahl.suche).schreiben(auftrag.datei(), aus);
    // The list is completed before a fragment is reported, so the message comes after the output
    // it refers to.
    aus.abschliessen();
    return fragmentMelden(auftrag.datei(), fragment);
}

int Katalogbefehle::reparieren(const Auftrag &auftrag)
{
    const Restabtrennung::Ergebnis e = Restabtrennung::abtrennen(auftrag.datei());
    if (e.bytes == 0)
        ausgeben(QStringLiteral("%1: kein Rest nach dem letzten ganzen Satz, nichts zu tun.\n").arg(auftrag.datei()));
    else
        ausgeben(QStringLiteral("Rest von %1 abgeschnitten und in %2 gesichert; %3 bleiben.\n")
                     .arg(bytesText(e.bytes), e.sicherung, saetze(e.saetze)));
    return Erfolg;
}

int Katalogbefehle::bericht(const Auftrag &auftrag)
{
    const Listenwahl wahl = listenwahl(auftrag);
    const QString ziel = auftrag.wert(QStringLiteral("ausgabe")).value_or(QString());
    Katalogbericht::Art art;
    // The ending of the target picks the format, in upper or lower case: "LISTE.PDF" gives a PDF.
    // A missing --ausgabe leaves ziel empty, matches neither ending and gets the same message as a
    // wrong one.
    if (ziel.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        art = Katalogbericht::Art::Pdf;
    else if (ziel.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
        art = Katalogbericht::Art::Html;
    else
        throw Werkzeugaufruf::Ungueltig(QStringLiteral("bericht: --ausgabe ZIEL.pdf oder ZIEL.html fehlt"),
                                        auftrag.befehl);
    nichtAufDenKatalog(auftrag.datei(), ziel);
    Ausgabe aus = Ausgabe::datei(ziel);
    // The option switches descriptions off, while the parameter asks whether to include them,
    // hence the negation. Completing the output is done in there, not here.
    Katalogbericht::schreiben(auftrag.datei(), wahl.auswahl, wahl.suche,
                              !auftrag.gesetzt(QStringLiteral("ohne-beschreibung")), art, aus);
    return Erfolg;
}
