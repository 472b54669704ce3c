#include "store/Sicherungskopie.h"

#include "store/DateiFehler.h"
#include "store/Dateisystem.h"
#include "store/TempDatei.h"
#include "store/Zweitzugriff.h"

#include <cerrno>

namespace {

constexpr int Versuche = 100;
// Nobody else may read the copy before the catalogue's own bits are set.
constexpr unsigned VorlaeufigeRechte = 0600;

// Where a second name cannot be made, the bytes are copied.
bool ohneZweitenNamen(int rc)
{
    return rc == -EPERM || rc == -EMLINK || rc == -EOPNOTSUPP || rc == -ENOTSUP || rc == -EXDEV || rc == -ENOSYS;
}

// Removes the name `pfad` made here, when it still leads to the file `kennung` names.
void eigenenNamenEntfernen(const QString &pfad, const Dateistand &kennung) noexcept
{
    Dateisystem &fs = Dateisystem::aktuell();
    Dateisystem::Eigenschaften jetzt;
    if (fs.eigenschaften(pfad, jetzt, false) == 0 && jetzt.stand.gleicheDatei(kennung))
        fs.loeschen(pfad);
}

} // namespace

QString Sicherungskopie::pfad(const QString &ziel)
{
    return ziel + QLatin1Char('~');
}

// The replacement waits for the backup: a failure of it is told as such, so that the user
// learns that nothing was replaced.
Sicherungskopie::Angelegt Sicherungskopie::anlegen(const QString &ziel, const Dateistand &kennung)
{
    try {
        Zweitzugriff offen(ziel, kennung);
        Angelegt angelegt = anlegenOderWerfen(ziel, offen.fd());
        offen.schliessen();
        return angelegt;
    } catch (const DateiFehler &f) {
        throw DateiFehler(f.nummer(), QStringLiteral("Die Sicherungskopie %1 konnte nicht angelegt werden (%2); "
                                                     "die Datei bleibt unverändert")
                                          .arg(pfad(ziel), f.text()));
    }
}

Sicherungskopie::Angelegt Sicherungskopie::anlegenOderWerfen(const QString &ziel, int fd)
{
    Dateisystem &fs = Dateisystem::aktuell();
    const QString sicherung = pfad(ziel);
    Dateisystem::Eigenschaften offen;
    if (const int rc = fs.status(fd, offen); rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, ziel);
    // Left so by a replacement killed before its rename: the backup is this file already (and a
    // rename between two names of one file would do nothing).
    Dateisystem::Eigenschaften bisher;
    const int befund = fs.eigenschaften(sicherung, bisher, false);
    if (befund < 0 && befund != -ENOENT)
        throw DateiFehler::ausSystemfehler(-befund, sicherung);
    if (befund == 0 && bisher.gleicheDatei(offen))
        return {sicherung, offen.stand};

    // The new name is made beside the backup and renamed onto it, so that the older backup is
    // there until the new one is.
    QString zwischen;
    int rc = -EEXIST;
    for (int versuch = 0; rc == -EEXIST && versuch < Versuche; ++versuch) {
        zwischen = TempDatei::nameDaneben(sicherung);
        rc = fs.verknuepfen(ziel, zwischen);
    }
    Dateistand kennung = offen.stand;
    if (ohneZweitenNamen(rc)) {
        kennung = kopieren(zwischen, fd, ziel, offen);
    } else if (rc < 0) {
        throw DateiFehler::ausSystemfehler(-rc, sicherung);
    } else {
        // Another program may have put a file at `ziel` without asking for the lock: the
        // backup must be the file this command holds.
        Dateisystem::Eigenschaften neu;
        const int befundNeu = fs.eigenschaften(zwischen, neu, false);
        if (befundNeu < 0 || !neu.gleicheDatei(offen)) {
            // A second name made here an instant ago, where none could stand before: removing
            // it takes no file from anywhere.
            fs.loeschen(zwischen);
            throw DateiFehler::ausSystemfehler(befundNeu < 0 ? -befundNeu : EBUSY, ziel);
        }
    }
    if (const int r = fs.umbenennen(zwischen, sicherung); r < 0) {
        eigenenNamenEntfernen(zwischen, kennung);
        throw DateiFehler::ausSystemfehler(-r, sicherung);
    }
    return {sicherung, kennung};
}

// The bytes of the file open at `fd` into a new file `zwischen`, with the owner and group, the
// permission bits and the extended attributes of `ziel` (which `offen` describes), made
// durable. Owner and group first: changing them may clear the set-id bits, which the mode then
// restores. A copy that cannot be given to the file's owner is not kept: the backup would not
// be the file it replaces.
Dateistand Sicherungskopie::kopieren(const QString &zwischen, int fd, const QString &ziel,
                                     const Dateisystem::Eigenschaften &offen)
{
    Dateisystem &fs = Dateisystem::aktuell();
    const int kopie = fs.neuErzeugen(zwischen, VorlaeufigeRechte);
    if (kopie < 0)
        throw DateiFehler::ausSystemfehler(-kopie, zwischen);
    Dateisystem::Eigenschaften neu;
    int rc = fs.status(kopie, neu);
    if (rc == 0)
        rc = fs.bereichUebertragen(fd, 0, kopie, 0, offen.stand.groesse);
    if (rc == 0 && (neu.besitzer != offen.besitzer || neu.gruppe != offen.gruppe))
        rc = fs.besitzerSetzen(kopie, offen.besitzer, offen.gruppe);
    if (rc == 0)
        rc = fs.rechteSetzen(kopie, offen.rechte);
    if (rc == 0)
        rc = fs.attributeUebertragen(ziel, kopie);
    if (rc == 0)
        rc = fs.synchronisieren(kopie);
    // How the copy stands once written, for whoever must know it is still this backup.
    Dateisystem::Eigenschaften fertig;
    if (rc == 0)
        rc = fs.status(kopie, fertig);
    if (rc != 0) {
        if (neu.stand.knoten != 0)
            eigenenNamenEntfernen(zwischen, neu.stand);
        fs.schliessen(kopie);
        throw DateiFehler::ausSchreibfehler(rc, zwischen);
    }
    if (const int r = fs.schliessen(kopie); r < 0) {
        eigenenNamenEntfernen(zwischen, neu.stand);
        throw DateiFehler::ausSystemfehler(-r, zwischen);
    }
    return fertig.stand;
}
