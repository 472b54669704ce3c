#include "store/Sicherungskopie.h"

#include "store/DateiFehler.h"
#include "store/Dateisystem.h"
#include "store/TempDatei.h"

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

QString Sicherungskopie::anlegen(const QString &ziel, int fd)
{
    Dateisystem &fs = Dateisystem::aktuell();
    const QString sicherung = pfad(ziel);
    Dateisystem::Eigenschaften offen;
    if (const int rc = fs.status(fd, offen); rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, ziel);
    // Left so by a replacement killed before its rename: the backup is this file already (and a
    // rename between two names of one file would do nothing).
    Dateisystem::Eigenschaften bisher;
    if (fs.eigenschaften(sicherung, bisher, false) == 0 && bisher.gleicheDatei(offen))
        return sicherung;

    // The new name is made beside the backup and renamed onto it, so that the older backup is
    // there until the new one is.
    QString zwischen;
    int rc = -EEXIST;
    for (int versuch = 0; rc == -EEXIST && versuch < Versuche; ++versuch) {
        zwischen = TempDatei::nameDaneben(sicherung);
        rc = fs.verknuepfen(ziel, zwischen);
    }
    if (ohneZweitenNamen(rc)) {
        kopieren(zwischen, fd, offen.rechte, offen.stand.groesse);
    } else if (rc < 0) {
        throw DateiFehler::ausSystemfehler(-rc, sicherung);
    } else {
        // Another program may have put a file at `ziel` without asking for the lock: the
        // backup must be the file this command holds.
        Dateisystem::Eigenschaften neu;
        const int befund = fs.eigenschaften(zwischen, neu, false);
        if (befund < 0 || !neu.gleicheDatei(offen)) {
            // A second name made here an instant ago, where none could stand before: removing
            // it takes no file from anywhere.
            fs.loeschen(zwischen);
            throw DateiFehler::ausSystemfehler(befund < 0 ? -befund : EBUSY, ziel);
        }
    }
    if (const int r = fs.umbenennen(zwischen, sicherung); r < 0) {
        eigenenNamenEntfernen(zwischen, offen.stand);
        throw DateiFehler::ausSystemfehler(-r, sicherung);
    }
    return sicherung;
}

// The bytes of the file open at `fd` into a new file `zwischen`, made durable.
void Sicherungskopie::kopieren(const QString &zwischen, int fd, unsigned rechte, std::int64_t groesse)
{
    Dateisystem &fs = Dateisystem::aktuell();
    const int kopie = fs.neuErzeugen(zwischen, VorlaeufigeRechte);
    if (kopie < 0)
        throw DateiFehler::ausSystemfehler(-kopie, zwischen);
    Dateisystem::Eigenschaften neu;
    int rc = fs.status(kopie, neu);
    if (rc == 0)
        rc = fs.bereichUebertragen(fd, 0, kopie, 0, groesse);
    if (rc == 0)
        rc = fs.rechteSetzen(kopie, rechte);
    if (rc == 0)
        rc = fs.synchronisieren(kopie);
    if (rc != 0) {
        if (neu.stand.knoten != 0)
            eigenenNamenEntfernen(zwischen, neu.stand);
        fs.schliessen(kopie);
        throw rc == Dateisystem::KeinPlatz ? DateiFehler::ausNummer(DateiFehler::ZuWenigSpeicher)
                                           : DateiFehler::ausSystemfehler(-rc, zwischen);
    }
    if (const int r = fs.schliessen(kopie); r < 0) {
        eigenenNamenEntfernen(zwischen, neu.stand);
        throw DateiFehler::ausSystemfehler(-r, zwischen);
    }
}
