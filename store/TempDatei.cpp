#include "store/TempDatei.h"

#include "store/DateiFehler.h"
#include "store/Dateisystem.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

namespace {

constexpr int Versuche = 100;
constexpr unsigned NeueDateiRechte = 0666;
// Nobody else may read the content before the target's own bits are set.
constexpr unsigned VorlaeufigeRechte = 0600;
constexpr qsizetype LaengsterName = 255; // bytes, as every Linux file system allows

// The six characters that make a temporary file's name its own.
QString zufallsTeil()
{
    static const char zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString teil;
    for (int i = 0; i < 6; ++i)
        teil += QLatin1Char(zeichen[QRandomGenerator::global()->bounded(int(sizeof zeichen - 1))]);
    return teil;
}

constexpr qsizetype EndungLaenge = 11; // ".tmp-XXXXXX"

// "<name>.tmp-", the name of `ziel` cut by whole characters so that the whole stays within
// the limit: what every temporary file beside `ziel` is called, but its last six characters.
QString namensAnfang(const QString &ziel)
{
    QString name = QFileInfo(ziel).fileName();
    while (!name.isEmpty() && QFile::encodeName(name).size() + EndungLaenge > LaengsterName)
        name.chop(name.size() > 1 && name.back().isLowSurrogate() ? 2 : 1);
    return name + QStringLiteral(".tmp-");
}

// "<name>.tmp-XXXXXX" beside `ziel`.
QString tempPfad(const QString &ziel)
{
    return QFileInfo(ziel).absolutePath() + QLatin1Char('/') + namensAnfang(ziel) + zufallsTeil();
}

bool zufallsZeichen(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// Removes the temporary file at `pfad` when no living command holds it: a file of this user's
// whose exclusive lock can be had, or any of this user's when the caller holds the lock its
// makers work under. Held, the lock keeps its maker (still between creating it
// and locking it) away and every other remover; the name goes only while it still leads to the
// file locked.
void entfernenWennTot(const QString &pfad, TempDatei::Aufraeumen art)
{
    Dateisystem &fs = Dateisystem::aktuell();
    Dateisystem::Eigenschaften vorher;
    if (fs.eigenschaften(pfad, vorher, false) != 0 || !vorher.normaleDatei() || vorher.besitzer != fs.nutzer())
        return;
    if (art == TempDatei::Aufraeumen::UnterSperre) {
        fs.loeschen(pfad);
        return;
    }
    const int fd = fs.oeffnen(pfad);
    if (fd < 0)
        return;
    Dateisystem::Eigenschaften offen, jetzt;
    if (fs.status(fd, offen) == 0 && offen.gleicheDatei(vorher) && fs.festhalten(fd) == 0
        && fs.eigenschaften(pfad, jetzt, false) == 0 && jetzt.gleicheDatei(offen))
        fs.loeschen(pfad);
    fs.schliessen(fd);
}

// A target that may be replaced: a regular file its owner did not make read-only.
void zielPruefen(const Dateisystem::Eigenschaften &ziel, const QString &pfad)
{
    if (!ziel.normaleDatei() || ziel.schreibgeschuetzt())
        throw DateiFehler::ausSystemfehler(EACCES, pfad);
}

// ... and under one name only, which a replacement would split off; but a second name that is
// the target's own backup is the one a replacement killed between making the backup and
// renaming left behind, which the next replacement splits off on purpose. Looked at right
// before the rename, under the lock the caller holds: while another instance makes its backup
// under that lock, the file has a passing second name.
void namenPruefen(const QString &pfad)
{
    Dateisystem &fs = Dateisystem::aktuell();
    Dateisystem::Eigenschaften ziel;
    const int befund = fs.eigenschaften(pfad, ziel, false);
    if (befund == -ENOENT)
        return;
    if (befund < 0)
        throw DateiFehler::ausSystemfehler(-befund, pfad);
    if (ziel.namen <= 1)
        return;
    Dateisystem::Eigenschaften sicherung;
    const int rc = fs.eigenschaften(pfad + QLatin1Char('~'), sicherung, false);
    if (rc < 0 && rc != -ENOENT)
        throw DateiFehler::ausSystemfehler(-rc, pfad + QLatin1Char('~'));
    if (ziel.namen == 2 && rc == 0 && sicherung.gleicheDatei(ziel))
        return;
    throw Fehler(QStringLiteral("Die Datei hat mehrere Namen (harte Verknüpfungen) und wird nicht ersetzt"));
}

// The leftovers beside `ziel`, but the file `ausser` that the caller has just made.
void resteEntfernen(const QString &ziel, TempDatei::Aufraeumen art, const QString &ausser)
{
    const QString ordner = QFileInfo(ziel).absolutePath();
    const QString anfang = namensAnfang(ziel);
    QStringList namen;
    if (Dateisystem::aktuell().ordnerLesen(ordner, anfang, namen) < 0)
        return;
    for (const QString &name : std::as_const(namen)) {
        if (name.size() != anfang.size() + 6
            || !std::all_of(name.cbegin() + anfang.size(), name.cend(), zufallsZeichen))
            continue;
        const QString pfad = ordner + QLatin1Char('/') + name;
        if (pfad != ausser)
            entfernenWennTot(pfad, art);
    }
}

} // namespace

TempDatei::TempDatei(QString pfad, QString ziel, int fd, int halter, const Dateistand &kennung)
    : m_pfad(std::move(pfad)), m_ziel(std::move(ziel)), m_fd(fd), m_halter(halter), m_kennung(kennung),
      m_vorhanden(true)
{
}

TempDatei::TempDatei(TempDatei &&anderes) noexcept
    : m_pfad(std::move(anderes.m_pfad)), m_ziel(std::move(anderes.m_ziel)), m_fd(anderes.m_fd),
      m_halter(anderes.m_halter), m_kennung(anderes.m_kennung), m_vorhanden(anderes.m_vorhanden)
{
    anderes.m_fd = -1;
    anderes.m_halter = -1;
    anderes.m_vorhanden = false;
}

TempDatei &TempDatei::operator=(TempDatei &&anderes) noexcept
{
    if (this != &anderes) {
        entfernen();
        m_pfad = std::move(anderes.m_pfad);
        m_ziel = std::move(anderes.m_ziel);
        m_fd = anderes.m_fd;
        m_halter = anderes.m_halter;
        m_kennung = anderes.m_kennung;
        m_vorhanden = anderes.m_vorhanden;
        anderes.m_fd = -1;
        anderes.m_halter = -1;
        anderes.m_vorhanden = false;
    }
    return *this;
}

TempDatei::~TempDatei()
{
    entfernen();
}

TempDatei TempDatei::neben(const QString &ziel)
{
    Dateisystem &fs = Dateisystem::aktuell();
    QString echt;
    if (const int rc = fs.endziel(ziel, echt); rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, ziel);

    // A target that cannot be looked at is no missing target: what it had would be lost.
    Dateisystem::Eigenschaften bisher;
    const int befund = fs.eigenschaften(echt, bisher, true);
    if (befund < 0 && befund != -ENOENT)
        throw DateiFehler::ausSystemfehler(-befund, echt);
    const bool zielDa = befund == 0;
    if (zielDa)
        zielPruefen(bisher, echt);

    for (int versuch = 0;; ++versuch) {
        const QString pfad = nameDaneben(echt);
        const int fd = fs.neuErzeugen(pfad, zielDa ? VorlaeufigeRechte : NeueDateiRechte);
        if (fd == -EEXIST && versuch + 1 < Versuche)
            continue;
        if (fd < 0)
            throw DateiFehler::ausSystemfehler(-fd, pfad);
        // A remover that found the new name before its lock was taken holds it and removes it.
        const int sperre = fs.festhalten(fd);
        if (sperre == -EAGAIN && versuch + 1 < Versuche) {
            fs.schliessen(fd);
            continue;
        }
        // Where the file system knows no locks, no remover can take one either.
        const bool ohneSperren = sperre == -ENOLCK || sperre == -EINVAL || sperre == -EOPNOTSUPP;
        int rc = ohneSperren ? 0 : sperre;
        Dateisystem::Eigenschaften neu;
        if (rc == 0)
            rc = fs.status(fd, neu);
        // ... or it did so and let go before the lock was taken here: then the name no longer
        // leads to this file. Once this lock is held, no remover takes the name away.
        if (rc == 0 && !ohneSperren) {
            Dateisystem::Eigenschaften amNamen;
            const int da = fs.eigenschaften(pfad, amNamen, false);
            if ((da == -ENOENT || (da == 0 && !amNamen.gleicheDatei(neu))) && versuch + 1 < Versuche) {
                fs.schliessen(fd);
                continue;
            }
            if (da == -ENOENT || (da == 0 && !amNamen.gleicheDatei(neu))) {
                fs.schliessen(fd);
                throw DateiFehler::ausSystemfehler(EEXIST, pfad);
            }
            rc = da;
        }
        const int halter = rc < 0 || ohneSperren ? -1 : fs.verdoppeln(fd);
        if (halter < 0 && rc == 0 && !ohneSperren)
            rc = halter;
        if (rc < 0) {
            // The name was made an instant ago, where it could not stand before, and nobody else
            // holds it: it goes, unchecked, rather than stay behind.
            if (sperre != -EAGAIN)
                fs.loeschen(pfad);
            fs.schliessen(fd);
            throw DateiFehler::ausSystemfehler(-rc, pfad);
        }
        TempDatei temp(pfad, echt, fd, halter, neu.stand);
        if (zielDa)
            temp.eigenschaftenUebernehmen(echt, bisher.besitzer, bisher.gruppe, bisher.rechte);
        if (!ohneSperren)
            resteEntfernen(echt, Aufraeumen::NurTote, pfad);
        return temp;
    }
}

QString TempDatei::nameDaneben(const QString &ziel)
{
    return tempPfad(ziel);
}

// Owner and group first: changing them may clear the set-id bits, which the mode then restores.
// A replacement that cannot be given to the target's owner is not made at all.
void TempDatei::eigenschaftenUebernehmen(const QString &von, unsigned besitzer, unsigned gruppe, unsigned rechte)
{
    Dateisystem &fs = Dateisystem::aktuell();
    Dateisystem::Eigenschaften eigene;
    if (const int rc = fs.status(m_fd, eigene); rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, m_pfad);
    if (eigene.besitzer != besitzer || eigene.gruppe != gruppe) {
        if (const int rc = fs.besitzerSetzen(m_fd, besitzer, gruppe); rc < 0)
            throw DateiFehler::ausSystemfehler(-rc, m_pfad);
    }
    if (const int rc = fs.rechteSetzen(m_fd, rechte); rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, m_pfad);
    if (const int rc = fs.attributeUebertragen(von, m_fd); rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, m_pfad);
}

void TempDatei::schreiben(const char *daten, std::size_t anzahl)
{
    if (m_fd < 0)
        throw DateiFehler::ausNummer(DateiFehler::NichtGeoeffnet);
    std::size_t geschrieben = 0;
    if (const int rc = Dateisystem::aktuell().allesSchreiben(m_fd, daten, anzahl, geschrieben); rc != 0)
        throw DateiFehler::ausSchreibfehler(rc, m_pfad);
}

void TempDatei::abschliessen()
{
    if (m_fd < 0)
        throw DateiFehler::ausNummer(DateiFehler::NichtGeoeffnet);
    Dateisystem &fs = Dateisystem::aktuell();
    const int fd = m_fd;
    m_fd = -1;
    if (const int rc = fs.synchronisieren(fd); rc < 0) {
        fs.schliessen(fd);
        throw DateiFehler::ausSystemfehler(-rc, m_pfad);
    }
    if (const int rc = fs.schliessen(fd); rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, m_pfad);
}

void TempDatei::aufraeumen(const QString &ziel, Aufraeumen art)
{
    resteEntfernen(ziel, art, QString());
}

void TempDatei::ordnerSichern(const QString &ziel)
{
    Dateisystem::aktuell().ordnerSynchronisieren(QFileInfo(ziel).absolutePath());
}

void TempDatei::halterSchliessen() noexcept
{
    if (m_halter >= 0)
        Dateisystem::aktuell().loslassen(m_halter);
    m_halter = -1;
}

void TempDatei::anStelleDesZiels(Ordner ordner)
{
    if (!m_vorhanden)
        throw DateiFehler::ausNummer(DateiFehler::NichtGeoeffnet);
    if (m_fd >= 0)
        abschliessen();
    ersetzbarPruefen();
    Dateisystem &fs = Dateisystem::aktuell();
    if (const int rc = fs.umbenennen(m_pfad, m_ziel); rc < 0) {
        entfernen();
        throw DateiFehler::ausSystemfehler(-rc, m_ziel);
    }
    m_vorhanden = false;
    // The lock now lies on the catalogue: let go at once.
    halterSchliessen();
    // The rename has happened and readers see the new content; a failure to make it durable
    // must not claim otherwise, so it is not reported.
    if (ordner == Ordner::Sichern)
        ordnerSichern(m_ziel);
}

void TempDatei::ersetzbarPruefen()
{
    try {
        namenPruefen(m_ziel);
    } catch (...) {
        entfernen();
        throw;
    }
}

bool TempDatei::anStelleOhneErsatz()
{
    if (!m_vorhanden)
        throw DateiFehler::ausNummer(DateiFehler::NichtGeoeffnet);
    if (m_fd >= 0)
        abschliessen();
    Dateisystem &fs = Dateisystem::aktuell();
    int rc = fs.umbenennenOhneErsatz(m_pfad, m_ziel);
    if (rc == -EINVAL || rc == -ENOSYS) {
        // A second name is never made over an existing file either; the temporary name then
        // goes, and with it nothing but this call's own name.
        rc = fs.verknuepfen(m_pfad, m_ziel);
        if (rc == 0)
            fs.loeschen(m_pfad);
    }
    if (rc == -EEXIST)
        return false;
    if (rc < 0) {
        entfernen();
        throw DateiFehler::ausSystemfehler(-rc, m_ziel);
    }
    m_vorhanden = false;
    halterSchliessen();
    ordnerSichern(m_ziel);
    return true;
}

// Only the file made here goes: a name that leads elsewhere by now is left alone.
void TempDatei::entfernen() noexcept
{
    Dateisystem &fs = Dateisystem::aktuell();
    if (m_vorhanden) {
        Dateisystem::Eigenschaften jetzt;
        if (fs.eigenschaften(m_pfad, jetzt, false) == 0 && jetzt.stand.gleicheDatei(m_kennung))
            fs.loeschen(m_pfad);
        m_vorhanden = false;
    }
    if (m_fd >= 0) {
        fs.schliessen(m_fd);
        m_fd = -1;
    }
    halterSchliessen();
}
