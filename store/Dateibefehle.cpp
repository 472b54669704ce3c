/*
 * Carries out one command per call on the catalogue at a path and keeps no state between calls.
 * The record commands run in a fixed order: open, compare the file's stand with the caller's view,
 * confirm it as a catalogue before a write, check what would be overwritten, position, act, close.
 * A mismatch with the view comes back as false or nullopt, a failed operation as a thrown
 * DateiFehler. The path queries go straight to Dateisystem.
 */
#include "store/Dateibefehle.h"

#include "store/DateiFehler.h"
#include "store/Dateisystem.h"
#include "store/KatalogDatei.h"
#include "store/TempDatei.h"

#include <cerrno>
#include <cstring>

namespace {

// Compares raw memory, so a difference in a single byte counts, whatever the fields mean.
bool gleicheBytes(const TSatz &a, const TSatz &b)
{
    return std::memcmp(&a, &b, SatzGroesse) == 0;
}

} // namespace

// The empty file is made beside the target and appears there only by a rename that replaces
// nothing: no failure ever leaves a half-made catalogue, or removes a file, at the path.
bool Dateibefehle::erzeugen(const QString &pfad)
{
    Dateisystem &fs = Dateisystem::aktuell();
    QString ziel;
    if (const int rc = fs.endziel(pfad, ziel); rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, pfad);
    // Only an early answer: another process can still create the file after this look, so the last
    // step must not replace anything either.
    if (existiert(ziel))
        return false;
    TempDatei neu = TempDatei::neben(pfad);
    return neu.anStelleOhneErsatz();
}

std::optional<TSatz> Dateibefehle::satzLesen(const QString &pfad, std::uint64_t index, const Dateistand &kennung)
{
    KatalogDatei datei = KatalogDatei::oeffnen(pfad);
    // Only the identity is compared, so a file written to since the view was built is still read.
    // With 5 records, index 5 is already refused.
    if (!datei.stand().gleicheDatei(kennung) || index >= datei.anzahlSaetze()) {
        datei.schliessen();
        return std::nullopt;
    }
    TSatz satz;
    datei.positionieren(index);
    datei.naechsterLesen(satz);
    datei.schliessen();
    return satz;
}

bool Dateibefehle::satzSchreiben(const QString &pfad, std::uint64_t index, const TSatz &erwartet, const TSatz &neu,
                                 const Dateistand &kennung)
{
    Schreibfolge folge;
    // The empty stand vouches for no earlier check, so the file is checked in full; what `folge`
    // reports is dropped.
    return satzSchreiben(pfad, index, erwartet, neu, kennung, Dateistand{}, folge);
}

std::uint64_t Dateibefehle::anhaengen(const QString &pfad, const TSatz &satz)
{
    KatalogDatei datei = KatalogDatei::oeffnen(pfad, KatalogDatei::Zugriff::Schreiben);
    datei.alsKatalogBestaetigen(Dateistand{});
    // Counted under the lock. With 3 whole records and a fragment the index is 3, where the
    // fragment begins.
    const std::uint64_t index = datei.anzahlSaetze();
    datei.positionieren(index);
    datei.schreiben(satz);
    datei.schliessen();
    return index;
}

bool Dateibefehle::satzSchreiben(const QString &pfad, std::uint64_t index, const TSatz &erwartet, const TSatz &neu,
                                 const Dateistand &ansicht, const Dateistand &geprueft, Schreibfolge &folge)
{
    KatalogDatei datei = KatalogDatei::oeffnen(pfad, KatalogDatei::Zugriff::Schreiben);
    // Must be taken before the write, which itself changes size and modification time.
    folge.vorherGleich = datei.stand() == ansicht;
    datei.alsKatalogBestaetigen(geprueft);
    // Full equality would be too strict: another record may have changed meanwhile without harm to
    // this one.
    bool unveraendert = datei.stand().gleicheDatei(ansicht) && index < datei.anzahlSaetze();
    if (unveraendert) {
        TSatz jetzt;
        datei.positionieren(index);
        datei.naechsterLesen(jetzt);
        unveraendert = gleicheBytes(jetzt, erwartet);
    }
    if (unveraendert) {
        // Positioned afresh, because the comparison has just read from this file.
        datei.positionieren(index);
        datei.schreiben(neu);
    }
    folge.nachher = datei.schliessenMitStand();
    return unveraendert;
}

// Without a fragment the record is appended even if the file has changed since the view. With one,
// identity, record count and bytes must all agree: a view of 3 whole records and a 10-byte rest
// divides to 3, so the file must still hold 3 records and those same 10 bytes.
std::optional<std::uint64_t> Dateibefehle::anhaengen(const QString &pfad, const TSatz &satz, const Dateistand &ansicht,
                                                     const Dateistand &geprueft, std::string_view gezeigtesFragment,
                                                     Schreibfolge &folge)
{
    KatalogDatei datei = KatalogDatei::oeffnen(pfad, KatalogDatei::Zugriff::Schreiben);
    folge.vorherGleich = datei.stand() == ansicht;
    datei.alsKatalogBestaetigen(geprueft);
    const std::uint64_t index = datei.anzahlSaetze();
    // The same number of whole records in the same file puts the fragment where the view saw it.
    if (datei.fragmentGroesse() > 0
        && (!datei.stand().gleicheDatei(ansicht) || index != static_cast<std::uint64_t>(ansicht.groesse) / SatzGroesse
            || datei.fragmentLesen() != gezeigtesFragment)) {
        folge.nachher = datei.schliessenMitStand();
        return std::nullopt;
    }
    datei.positionieren(index);
    datei.schreiben(satz);
    folge.nachher = datei.schliessenMitStand();
    return index;
}

bool Dateibefehle::existiert(const QString &pfad)
{
    Dateisystem::Eigenschaften e;
    const int rc = Dateisystem::aktuell().eigenschaften(pfad, e, true);
    // A dangling link ends here too, since links are followed. Any other error leaves the question
    // open and is thrown.
    if (rc == -ENOENT || rc == -ENOTDIR)
        return false;
    if (rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, pfad);
    return true;
}

std::optional<Dateistand> Dateibefehle::standVon(const QString &pfad)
{
    Dateisystem::Eigenschaften e;
    const int rc = Dateisystem::aktuell().eigenschaften(pfad, e, true);
    if (rc == -ENOENT || rc == -ENOTDIR)
        return std::nullopt;
    if (rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, pfad);
    return e.stand;
}
