#include "cli/Katalogbefehle.h"

#include "cli/Ausgabe.h"
#include "cli/Datumsersatz.h"
#include "cli/KatalogListe.h"
#include "cli/KatalogPruefung.h"
#include "cli/Katalogimport.h"
#include "cli/Katalogname.h"
#include "store/DateiFehler.h"
#include "store/Dateisystem.h"
#include "store/Restabtrennung.h"
#include "store/Verdichtung.h"

#include <optional>

namespace {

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
    Dateisystem &fs = Dateisystem::aktuell();
    Dateisystem::Eigenschaften k, z;
    if (fs.eigenschaften(katalog, k, true) == 0 && fs.eigenschaften(ziel, z, true) == 0 && k.gleicheDatei(z))
        throw Fehler(QStringLiteral("%1: Das Ziel ist der Katalog selbst").arg(ziel));
}

} // namespace

void Katalogbefehle::melden(const QString &text)
{
    m_fehler << "tlm-katalog: " << mitSchlusspunkt(text).toStdString() << '\n' << std::flush;
}

int Katalogbefehle::ausfuehren(const QStringList &argumente)
{
    Auftrag auftrag;
    try {
        auftrag = Werkzeugaufruf::lesen(argumente);
    } catch (const Werkzeugaufruf::Ungueltig &f) {
        melden(f.text());
        m_fehler << '\n' << Werkzeugaufruf::hilfe().toStdString() << std::flush;
        return Aufruffehler;
    }
    return ausfuehren(auftrag);
}

// The one place where a command's failure is caught and reported.
int Katalogbefehle::ausfuehren(const Auftrag &auftrag)
{
    try {
        return befehl(auftrag);
    } catch (const DateiFehler &f) {
        melden(QStringLiteral("%1: %2").arg(auftrag.datei, f.text()));
    } catch (const Fehler &f) {
        melden(f.text());
    } catch (const std::bad_alloc &) {
        melden(QStringLiteral("Zu wenig Arbeitsspeicher"));
    } catch (const std::exception &f) {
        melden(QString::fromLocal8Bit(f.what()));
    }
    return auftrag.befehl == Auftrag::Befehl::Pruefen ? Aufruffehler : Fehlschlag;
}

int Katalogbefehle::befehl(const Auftrag &auftrag)
{
    switch (auftrag.befehl) {
    case Auftrag::Befehl::Hilfe: ausgeben(Werkzeugaufruf::hilfe()); return Erfolg;
    case Auftrag::Befehl::Version: ausgeben(Werkzeugaufruf::version()); return Erfolg;
    case Auftrag::Befehl::Export: return exportieren(auftrag);
    case Auftrag::Befehl::Import: return importieren(auftrag);
    case Auftrag::Befehl::Pruefen: return pruefen(auftrag);
    case Auftrag::Befehl::Verdichten: return verdichten(auftrag);
    case Auftrag::Befehl::Liste: return liste(auftrag);
    case Auftrag::Befehl::Reparieren: return reparieren(auftrag);
    }
    return Aufruffehler;
}

int Katalogbefehle::exportieren(const Auftrag &auftrag)
{
    if (!auftrag.ausgabe.isEmpty())
        nichtAufDenKatalog(auftrag.datei, auftrag.ausgabe);
    Ausgabe aus = auftrag.ausgabe.isEmpty() ? Ausgabe::standard() : Ausgabe::datei(auftrag.ausgabe);
    const std::size_t fragment = Katalogexport::exportieren(auftrag.datei, auftrag.format, auftrag.mitGeloeschten, aus);
    return fragmentMelden(auftrag.datei, fragment);
}

int Katalogbefehle::fragmentMelden(const QString &katalog, std::size_t bytes)
{
    if (bytes == 0)
        return Erfolg;
    melden(QStringLiteral("%1: %2: nach dem letzten ganzen Satz steht ein Rest von %3; ausgegeben sind die ganzen "
                          "Sätze. »tlm-katalog reparieren %1« schneidet den Rest ab und bewahrt ihn in %4 auf")
               .arg(katalog, DateiFehler::textFuer(DateiFehler::LesenHinterEnde), bytesText(bytes),
                    Restabtrennung::pfad(katalog)));
    return Fehlschlag;
}

int Katalogbefehle::importieren(const Auftrag &auftrag)
{
    Katalogname::anlegenPruefen(auftrag.datei, auftrag.neu);
    Datumsersatz ersatz([&](const QString &meldung) { melden(QStringLiteral("%1, %2").arg(auftrag.quelle, meldung)); });
    const Katalogimport::Ergebnis e = Katalogimport::importieren(auftrag.datei, auftrag.quelle, m_heute);
    QString text = QStringLiteral("%1 angehängt").arg(saetze(e.angehaengt));
    if (ersatz.anzahl() > 0)
        text += QStringLiteral(", %1 mit heutigem Datum").arg(ersatz.anzahl());
    text += QLatin1Char('.');
    if (!e.sicherung.isEmpty())
        text += QStringLiteral(" Sicherung: %1").arg(e.sicherung);
    ausgeben(text + QLatin1Char('\n'));
    if (e.fragment > 0)
        melden(QStringLiteral(
                   "%1: Rest von %2 nach dem letzten ganzen Satz nicht übernommen; er bleibt in der Sicherung %3")
                   .arg(auftrag.datei, bytesText(e.fragment), e.sicherung));
    return Erfolg;
}

int Katalogbefehle::pruefen(const Auftrag &auftrag)
{
    Ausgabe aus = Ausgabe::standard();
    const KatalogPruefung::Ergebnis e = KatalogPruefung::pruefen(auftrag.datei, aus);
    aus.puffer() += (e.zusammenfassung() + QLatin1Char('\n')).toStdString();
    aus.abschliessen();
    return e.befunde == 0 ? Erfolg : Fehlschlag;
}

int Katalogbefehle::verdichten(const Auftrag &auftrag)
{
    std::optional<Verdichtung> v = Verdichtung::vorbereiten(auftrag.datei);
    std::uint64_t entfernt = 0;
    if (v) {
        v->ersetzen();
        entfernt = v->entfernt();
    }
    ausgeben(QStringLiteral("%1 entfernt.\n").arg(saetze(entfernt)));
    if (v && v->fragmentGroesse() > 0)
        melden(QStringLiteral("%1: Rest von %2 nach dem letzten ganzen Satz entfernt und in %3 gesichert")
                   .arg(auftrag.datei, bytesText(v->fragmentGroesse()), v->fragmentSicherung()));
    return Erfolg;
}

int Katalogbefehle::liste(const Auftrag &auftrag)
{
    Ausgabe aus = Ausgabe::standard();
    const std::size_t fragment = KatalogListe(auftrag.auswahl, auftrag.suche).schreiben(auftrag.datei, aus);
    aus.abschliessen();
    return fragmentMelden(auftrag.datei, fragment);
}

int Katalogbefehle::reparieren(const Auftrag &auftrag)
{
    const Restabtrennung::Ergebnis e = Restabtrennung::abtrennen(auftrag.datei);
    if (e.bytes == 0)
        ausgeben(QStringLiteral("%1: kein Rest nach dem letzten ganzen Satz, nichts zu tun.\n").arg(auftrag.datei));
    else
        ausgeben(QStringLiteral("Rest von %1 abgeschnitten und in %2 gesichert; %3 bleiben.\n")
                     .arg(bytesText(e.bytes), e.sicherung, saetze(e.saetze)));
    return Erfolg;
}
