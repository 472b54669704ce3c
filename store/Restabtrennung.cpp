#include "store/Restabtrennung.h"

#include "store/DateiFehler.h"
#include "store/Dateisystem.h"
#include "store/KatalogDatei.h"
#include "store/Katalogerkennung.h"
#include "store/TempDatei.h"

#include <cerrno>

namespace {

// Removes the name `pfad`, when it still leads to the file `kennung` names.
void eigeneEntfernen(const QString &pfad, const Dateistand &kennung) noexcept
{
    Dateisystem &fs = Dateisystem::aktuell();
    Dateisystem::Eigenschaften jetzt;
    if (fs.eigenschaften(pfad, jetzt, false) == 0 && jetzt.stand.gleicheDatei(kennung))
        fs.loeschen(pfad);
}

// The fragment into a new file beside `sicherung`, renamed onto it; `kennung` learns which file
// that is.
void schreiben(const QString &katalog, const QString &sicherung, std::string_view fragment, Dateistand &kennung)
{
    Dateisystem &fs = Dateisystem::aktuell();
    Dateisystem::Eigenschaften k;
    if (const int rc = fs.geschuetztFolgen(katalog, k); rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, katalog);
    TempDatei temp = TempDatei::neben(sicherung);
    // The fragment is the catalogue's content: no one may read it who may not read the catalogue.
    if (const int rc = fs.rechteSetzen(temp.deskriptor(), k.rechte & 07777); rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, temp.pfad());
    temp.schreiben(fragment.data(), fragment.size());
    kennung = temp.kennung();
    temp.anStelleDesZiels();
}

} // namespace

QString Restabtrennung::pfad(const QString &katalog)
{
    QString ziel;
    if (const int rc = Dateisystem::aktuell().endziel(katalog, ziel); rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, katalog);
    return ziel + QStringLiteral(".rest");
}

QString Restabtrennung::sichern(const QString &katalog, std::string_view fragment)
{
    QString sicherung = pfad(katalog);
    Dateistand kennung;
    schreiben(katalog, sicherung, fragment, kennung);
    return sicherung;
}

Restabtrennung::Ergebnis Restabtrennung::abtrennen(const QString &katalog)
{
    Dateisystem &fs = Dateisystem::aktuell();
    KatalogDatei datei = KatalogDatei::oeffnen(katalog, KatalogDatei::Zugriff::Schreiben);
    Katalogerkennung::sicherstellen(datei, katalog);
    Ergebnis e;
    e.saetze = datei.anzahlSaetze();
    e.bytes = datei.fragmentGroesse();
    if (e.bytes == 0) {
        datei.schliessen();
        return e;
    }
    const std::string fragment = datei.fragmentLesen();
    const QString ziel = pfad(katalog);
    Dateisystem::Eigenschaften vorher;
    const int befund = fs.eigenschaften(ziel, vorher, false);
    if (befund < 0 && befund != -ENOENT)
        throw DateiFehler::ausSystemfehler(-befund, ziel);
    Dateistand kennung;
    schreiben(katalog, ziel, fragment, kennung);
    e.sicherung = ziel;
    try {
        datei.fragmentAbschneiden();
    } catch (...) {
        // The catalogue still holds its fragment: a backup that replaced none goes again.
        if (befund == -ENOENT)
            eigeneEntfernen(ziel, kennung);
        throw;
    }
    // Cut off, the fragment is in its backup only: a failure to make the cut durable is told,
    // and the backup stays.
    datei.schliessen();
    return e;
}
