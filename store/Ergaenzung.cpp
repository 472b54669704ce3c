#include "store/Ergaenzung.h"

#include "store/Ausschreibfenster.h"
#include "store/Blockschreiber.h"
#include "store/DateiFehler.h"
#include "store/Dateibefehle.h"
#include "store/Dateisystem.h"
#include "store/KatalogDatei.h"
#include "store/Katalogerkennung.h"
#include "store/Sicherungskopie.h"
#include "store/TempDatei.h"
#include "store/Zweitzugriff.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t BlockSaetze = 620; // about 256 KiB per write

// The whole records of the open catalogue into the empty `temp`, once the file proved to be a
// catalogue: shared blocks where the file system offers them, else copied in the kernel. The
// bytes copied.
std::int64_t katalogKopieren(KatalogDatei &datei, const QString &katalog, TempDatei &temp)
{
    Dateisystem &fs = Dateisystem::aktuell();
    Katalogerkennung::sicherstellen(datei, katalog);
    const auto laenge = static_cast<std::int64_t>(datei.anzahlSaetze() * SatzGroesse);
    if (laenge > 0) {
        const Zweitzugriff quelle(katalog, datei.stand());
        if (fs.klonen(quelle.fd(), temp.deskriptor()) == 0) {
            // A trailing fragment stays in the backup only.
            if (const int rc = fs.kuerzen(temp.deskriptor(), laenge); rc < 0)
                throw DateiFehler::ausSystemfehler(-rc, temp.pfad());
        } else {
            // Window by window, so that a copy of many gigabytes leaves the page cache calm.
            Ausschreibfenster fenster(temp.deskriptor(), 0);
            for (std::int64_t kopiert = 0; kopiert < laenge;) {
                const std::int64_t n = std::min(laenge - kopiert, Ausschreibfenster::Groesse);
                if (const int rc = fs.bereichUebertragen(quelle.fd(), kopiert, temp.deskriptor(), kopiert, n); rc != 0)
                    throw DateiFehler::ausSchreibfehler(rc, temp.pfad());
                kopiert += n;
                if (const int rc = fenster.geschrieben(kopiert); rc != 0)
                    throw DateiFehler::ausSchreibfehler(rc, temp.pfad());
            }
        }
    }
    return laenge;
}

// The records `quelle` delivers, written from `anfang` of `temp` on; how many. The source
// fills one block while the other is written.
std::uint64_t neueSchreiben(TempDatei &temp, std::int64_t anfang, const Ergaenzung::Satzquelle &quelle)
{
    Dateisystem &fs = Dateisystem::aktuell();
    const int fd = temp.deskriptor();
    if (const long long rc = fs.suchen(fd, anfang); rc < 0)
        throw DateiFehler::ausSystemfehler(static_cast<int>(-rc), temp.pfad());
    std::vector<TSatz> bloecke[2] = {std::vector<TSatz>(BlockSaetze), std::vector<TSatz>(BlockSaetze)};
    std::uint64_t anzahl = 0;
    Blockschreiber schreiber(fd, anfang);
    for (std::size_t k = 0;; k ^= 1) {
        const std::size_t n = quelle(bloecke[k].data(), bloecke[k].size());
        if (const int rc = schreiber.warten(); rc != 0)
            throw DateiFehler::ausSchreibfehler(rc, temp.pfad());
        if (n == 0)
            break;
        schreiber.schreiben(bloecke[k].data(), n * SatzGroesse);
        anzahl += n;
    }
    if (const int rc = schreiber.abschliessen(); rc != 0)
        throw DateiFehler::ausSchreibfehler(rc, temp.pfad());
    return anzahl;
}

} // namespace

Ergaenzung::Ergebnis Ergaenzung::anhaengen(const QString &katalog, const Ergaenzung::Satzquelle &quelle)
{
    Dateisystem &fs = Dateisystem::aktuell();
    Ergebnis ergebnis;
    // The file of the try before, whose new records the next one takes over.
    std::optional<TempDatei> vorige;
    std::int64_t vorigeAnfang = 0;
    // The catalogue under its exclusive lock, once a try found it changed: kept for the next
    // try, so that an import waits for its turn once more at most, however many others write.
    std::optional<KatalogDatei> gesperrt;
    for (int versuch = 0; versuch < Versuche; ++versuch) {
        TempDatei temp = TempDatei::neben(katalog);
        // The first try copies under a shared lock and lets it go while the rows are read. A try
        // after a change elsewhere holds the exclusive lock from its copy to its rename (all of
        // it in the kernel), so that other writers cannot keep an import from landing.
        std::optional<KatalogDatei> datei = std::exchange(gesperrt, std::nullopt);
        if (!datei && Dateibefehle::existiert(temp.ziel()))
            datei.emplace(KatalogDatei::oeffnen(katalog, vorige ? KatalogDatei::Zugriff::Schreiben
                                                                : KatalogDatei::Zugriff::Bearbeiten));
        const bool durchgehend = vorige.has_value();
        std::optional<Dateistand> stand;
        std::int64_t anfang = 0;
        if (datei) {
            stand = datei->stand();
            anfang = katalogKopieren(*datei, katalog, temp);
            if (!durchgehend) {
                datei->schliessen();
                datei.reset();
            }
        }
        const auto neuLaenge = static_cast<std::int64_t>(ergebnis.angehaengt * SatzGroesse);
        if (!vorige) {
            ergebnis.angehaengt = neueSchreiben(temp, anfang, quelle);
        } else {
            // A file that missed its rename was closed for it.
            std::optional<Zweitzugriff> wieder;
            if (vorige->deskriptor() < 0)
                wieder.emplace(vorige->pfad(), vorige->kennung());
            const int von = wieder ? wieder->fd() : vorige->deskriptor();
            if (const int rc = fs.bereichUebertragen(von, vorigeAnfang, temp.deskriptor(), anfang, neuLaenge); rc != 0)
                throw DateiFehler::ausSchreibfehler(rc, temp.pfad());
        }
        if (ergebnis.angehaengt == 0 && stand)
            return ergebnis; // nothing to add: the catalogue stays as it is
        // Flushed before the lock is taken, so that other writers wait only for the rename.
        if (const int rc = fs.synchronisieren(temp.deskriptor()); rc < 0)
            throw DateiFehler::ausSystemfehler(-rc, temp.pfad());

        if (!stand) {
            if (temp.anStelleOhneErsatz())
                return ergebnis;
        } else {
            if (!datei && Dateibefehle::existiert(temp.ziel()))
                datei.emplace(KatalogDatei::oeffnen(katalog, KatalogDatei::Zugriff::Schreiben));
            if (datei && datei->standJetzt() == *stand) {
                // Names of a backup that a command killed while making one left behind: under
                // this lock nobody else makes one, and such a name would stop the replacement.
                TempDatei::aufraeumen(Sicherungskopie::pfad(temp.ziel()), TempDatei::Aufraeumen::UnterSperre);
                temp.ersetzbarPruefen();
                ergebnis.sicherung = Sicherungskopie::anlegen(temp.ziel(), *stand).pfad;
                ergebnis.fragment = datei->fragmentGroesse();
                // The rename happens while the lock is held: an instance waiting for it finds
                // the new file at the path afterwards and opens that one.
                temp.anStelleDesZiels(TempDatei::Ordner::Spaeter);
                // The replaced file is let go unwritten: its closing cannot undo the rename, and
                // a failure of it must not claim so.
                datei.reset();
                // Made durable only now, so that the next writer need not wait for it. Until
                // then a power cut leaves the catalogue's name on the old file or on the new one,
                // each whole and flushed before the rename: the promise, old or new, holds
                // either way, and this command reports nothing before the rename is durable. A
                // writer that comes meanwhile and renames again makes both durable with its own.
                TempDatei::ordnerSichern(temp.ziel());
                return ergebnis;
            }
            // Changed meanwhile: the next try copies it under the lock held now.
            if (datei)
                gesperrt.emplace(std::move(*datei));
        }
        // The catalogue changed, came or went meanwhile: taken in by the next try.
        vorige = std::move(temp);
        vorigeAnfang = anfang;
    }
    throw Fehler(QStringLiteral("%1: Der Katalog wurde während des Imports immer wieder geändert").arg(katalog));
}

Ergaenzung::Ergebnis Ergaenzung::anhaengen(const QString &katalog, const std::vector<TSatz> &saetze)
{
    std::size_t gegeben = 0;
    return anhaengen(katalog, [&](TSatz *ziel, std::size_t anzahl) {
        const std::size_t n = std::min(anzahl, saetze.size() - gegeben);
        std::copy_n(saetze.data() + gegeben, n, ziel);
        gegeben += n;
        return n;
    });
}
