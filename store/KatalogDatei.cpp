#include "store/KatalogDatei.h"

#include "store/DateiFehler.h"
#include "store/Dateisperre.h"
#include "store/Dateisystem.h"
#include "store/Katalogerkennung.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

constexpr std::int64_t PufferSaetze = 620; // about 256 KiB

} // namespace

KatalogDatei::KatalogDatei(QString pfad, int fd) : m_pfad(std::move(pfad)), m_fd(fd) {}

KatalogDatei::KatalogDatei(KatalogDatei &&anderes) noexcept
    : m_pfad(std::move(anderes.m_pfad)), m_fd(anderes.m_fd), m_position(anderes.m_position),
      m_groesse(anderes.m_groesse), m_stand(anderes.m_stand), m_geschrieben(anderes.m_geschrieben),
      m_puffer(std::move(anderes.m_puffer)), m_pufferAnfang(anderes.m_pufferAnfang), m_pufferEnde(anderes.m_pufferEnde),
      m_nachSprung(anderes.m_nachSprung)
{
    anderes.m_fd = -1;
}

KatalogDatei::~KatalogDatei()
{
    if (m_fd >= 0)
        Dateisystem::aktuell().schliessen(m_fd);
}

void KatalogDatei::fehler(long long rc) const
{
    throw DateiFehler::ausSystemfehler(static_cast<int>(-rc), m_pfad);
}

// Another instance may replace the catalogue while this one waits for its lock; the new file is
// opened again, as often as that happens: each replacement is another's turn gone by, so the
// wait ends when the others' turns do (a lock that does not move fails in Dateisperre).
KatalogDatei KatalogDatei::oeffnen(const QString &pfad, Zugriff zugriff)
{
    for (;;) {
        Dateisystem &fs = Dateisystem::aktuell();
        const int fd = zugriff == Zugriff::Lesen ? fs.lesendOeffnen(pfad) : fs.oeffnen(pfad);
        if (fd < 0)
            throw DateiFehler::ausSystemfehler(-fd, pfad);
        KatalogDatei datei(pfad, fd);
        if (datei.oeffnenAbschliessen(zugriff))
            return datei;
    }
}

// Locks the opened file and checks what it is. False when the path leads to another file by
// now: the one locked was replaced while this command waited.
bool KatalogDatei::oeffnenAbschliessen(Zugriff zugriff)
{
    Dateisystem &fs = Dateisystem::aktuell();
    Dateisperre::nehmen(
        m_fd, zugriff == Zugriff::Schreiben ? Dateisystem::Sperre::Schreiben : Dateisystem::Sperre::Lesen, m_pfad);
    Dateisystem::Eigenschaften offen;
    if (const int rc = fs.status(m_fd, offen); rc < 0)
        fehler(rc);
    // A device, FIFO or socket is no catalogue; nor, for a program that writes, is a file its
    // owner made read-only, whoever runs the program.
    if (!offen.normaleDatei() || (zugriff != Zugriff::Lesen && offen.schreibgeschuetzt()))
        fehler(-EACCES);
    // Looked at after the open, so that the link followed is the one the file was opened through.
    Dateisystem::Eigenschaften amPfad;
    if (const int rc = fs.geschuetztFolgen(m_pfad, amPfad); rc < 0)
        fehler(rc);
    if (!amPfad.gleicheDatei(offen))
        return false;
    m_stand = offen.stand;
    m_groesse = offen.stand.groesse;
    return true;
}

void KatalogDatei::offenPruefen() const
{
    if (m_fd < 0)
        throw DateiFehler::ausNummer(DateiFehler::NichtGeoeffnet);
}

void KatalogDatei::pufferFuellen()
{
    Dateisystem &fs = Dateisystem::aktuell();
    if (const long long rc = fs.suchen(m_fd, m_position); rc < 0)
        fehler(rc);
    // Reading in order is a pass over the file: read ahead, but no further than the file goes.
    // A read right after a jump wants one record: read exactly that.
    const auto satz = static_cast<std::int64_t>(SatzGroesse);
    const bool durchlauf = !m_nachSprung;
    m_nachSprung = false;
    const std::int64_t rest = std::max(m_groesse - m_position, satz);
    m_puffer.resize(static_cast<std::size_t>(durchlauf ? std::min(PufferSaetze * satz, rest) : satz));
    std::size_t gelesen = 0;
    while (gelesen < m_puffer.size()) {
        const long long n = fs.lesen(m_fd, m_puffer.data() + gelesen, m_puffer.size() - gelesen);
        if (n < 0)
            fehler(n);
        if (n == 0)
            break;
        gelesen += static_cast<std::size_t>(n);
    }
    m_pufferAnfang = m_position;
    m_pufferEnde = m_position + static_cast<std::int64_t>(gelesen);
}

void KatalogDatei::naechsterLesen(TSatz &satz)
{
    offenPruefen();
    const auto groesse = static_cast<std::int64_t>(SatzGroesse);
    if (m_position < m_pufferAnfang || m_position + groesse > m_pufferEnde)
        pufferFuellen();
    if (m_position + groesse > m_pufferEnde)
        throw DateiFehler::ausNummer(DateiFehler::LesenHinterEnde);
    std::memcpy(&satz, m_puffer.data() + (m_position - m_pufferAnfang), SatzGroesse);
    m_position += groesse;
}

std::size_t KatalogDatei::saetzeLesen(char *ziel, std::size_t hoechstens)
{
    offenPruefen();
    if (amEnde() || hoechstens == 0)
        return 0;
    const auto satz = static_cast<std::int64_t>(SatzGroesse);
    const auto ganze = std::min(static_cast<std::int64_t>(hoechstens), (m_groesse - m_position) / satz);
    if (ganze == 0)
        return 0; // a trailing fragment, no record
    // The read-ahead is not used here: whatever it held is past.
    m_pufferAnfang = m_pufferEnde = 0;
    m_nachSprung = false;
    Dateisystem &fs = Dateisystem::aktuell();
    if (const long long rc = fs.suchen(m_fd, m_position); rc < 0)
        fehler(rc);
    const auto laenge = static_cast<std::size_t>(ganze * satz);
    std::size_t gelesen = 0;
    while (gelesen < laenge) {
        const long long n = fs.lesen(m_fd, ziel + gelesen, laenge - gelesen);
        if (n < 0)
            fehler(n);
        if (n == 0)
            break;
        gelesen += static_cast<std::size_t>(n);
    }
    const std::size_t saetze = gelesen / SatzGroesse;
    if (saetze == 0)
        throw DateiFehler::ausNummer(DateiFehler::LesenHinterEnde);
    m_position += static_cast<std::int64_t>(saetze) * satz;
    return saetze;
}

// A stand equal in identity, size and modification time to one seen whole is that file
// unchanged: a write since would have moved its modification time.
void KatalogDatei::alsKatalogBestaetigen(const Dateistand &geprueft)
{
    if (m_stand != geprueft)
        Katalogerkennung::sicherstellen(*this, m_pfad);
}

std::string KatalogDatei::fragmentLesen()
{
    offenPruefen();
    return restLesen(static_cast<std::int64_t>(anzahlSaetze() * SatzGroesse));
}

std::string KatalogDatei::restLesen(std::int64_t anfang)
{
    Dateisystem &fs = Dateisystem::aktuell();
    std::string rest(static_cast<std::size_t>(m_groesse - anfang), '\0');
    if (rest.empty())
        return rest;
    if (const long long rc = fs.suchen(m_fd, anfang); rc < 0)
        fehler(rc);
    for (std::size_t gelesen = 0; gelesen < rest.size();) {
        const long long n = fs.lesen(m_fd, rest.data() + gelesen, rest.size() - gelesen);
        if (n < 0)
            fehler(n);
        if (n == 0)
            throw DateiFehler::ausNummer(DateiFehler::LesenHinterEnde);
        gelesen += static_cast<std::size_t>(n);
    }
    return rest;
}

Dateistand KatalogDatei::standJetzt() const
{
    offenPruefen();
    Dateisystem::Eigenschaften jetzt;
    if (const int rc = Dateisystem::aktuell().status(m_fd, jetzt); rc < 0)
        fehler(rc);
    return jetzt.stand;
}

void KatalogDatei::positionieren(std::uint64_t index)
{
    offenPruefen();
    if (const long long rc = Dateisystem::aktuell().suchen(m_fd, static_cast<std::int64_t>(index * SatzGroesse));
        rc < 0)
        fehler(rc);
    m_nachSprung = true;
    m_position = static_cast<std::int64_t>(index * SatzGroesse);
}

std::optional<DateiFehler> KatalogDatei::satzBytesSchreiben(std::int64_t stelle, const TSatz &satz,
                                                            std::size_t &geschrieben)
{
    Dateisystem &fs = Dateisystem::aktuell();
    geschrieben = 0;
    if (const long long rc = fs.suchen(m_fd, stelle); rc < 0)
        return DateiFehler::ausSystemfehler(static_cast<int>(-rc), m_pfad);
    if (const int rc = fs.allesSchreiben(m_fd, &satz, SatzGroesse, geschrieben); rc != 0)
        return DateiFehler::ausSchreibfehler(rc, m_pfad);
    return std::nullopt;
}

void KatalogDatei::schreiben(const TSatz &satz)
{
    offenPruefen();
    const std::int64_t alteGroesse = m_groesse;
    const bool verlaengert = m_position + static_cast<std::int64_t>(SatzGroesse) > alteGroesse;
    // A record in the file is either old or new, never torn: an overwrite keeps the old bytes
    // to put back, a failed append is cut back to the old length, and the fragment it was
    // written over is put back as it was.
    TSatz alt{};
    std::string fragment;
    if (!verlaengert) {
        naechsterLesen(alt);
        m_position -= static_cast<std::int64_t>(SatzGroesse);
    } else if (m_position < alteGroesse) {
        fragment = restLesen(m_position);
    }
    // Whatever happens below, the read-ahead no longer shows the file.
    m_pufferAnfang = m_pufferEnde = 0;
    m_geschrieben = true;

    std::size_t geschrieben = 0;
    if (const auto f = satzBytesSchreiben(m_position, satz, geschrieben)) {
        if (verlaengert) {
            Dateisystem::aktuell().kuerzen(m_fd, alteGroesse);
            if (!fragment.empty() && geschrieben > 0)
                fragmentZurueck(m_position, fragment);
        } else if (geschrieben > 0)
            satzBytesSchreiben(m_position, alt, geschrieben);
        throw *f;
    }
    m_position += static_cast<std::int64_t>(SatzGroesse);
    m_groesse = std::max(m_groesse, m_position);
}

// Best effort on a failure path: the failure being reported is the write's.
void KatalogDatei::fragmentZurueck(std::int64_t stelle, const std::string &fragment) noexcept
{
    Dateisystem &fs = Dateisystem::aktuell();
    std::size_t geschrieben = 0;
    if (fs.suchen(m_fd, stelle) >= 0)
        fs.allesSchreiben(m_fd, fragment.data(), fragment.size(), geschrieben);
}

void KatalogDatei::fragmentAbschneiden()
{
    offenPruefen();
    const auto ganze = static_cast<std::int64_t>(anzahlSaetze() * SatzGroesse);
    m_pufferAnfang = m_pufferEnde = 0;
    if (const int rc = Dateisystem::aktuell().kuerzen(m_fd, ganze); rc < 0)
        fehler(rc);
    m_geschrieben = true;
    m_groesse = ganze;
    m_position = std::min(m_position, ganze);
}

Dateistand KatalogDatei::schliessenMitStand()
{
    offenPruefen();
    Dateisystem &fs = Dateisystem::aktuell();
    if (m_geschrieben) {
        if (const int rc = fs.synchronisieren(m_fd); rc < 0)
            fehler(rc);
        m_geschrieben = false;
    }
    Dateisystem::Eigenschaften jetzt;
    if (const int rc = fs.status(m_fd, jetzt); rc < 0)
        fehler(rc);
    schliessen();
    return jetzt.stand;
}

void KatalogDatei::schliessen()
{
    offenPruefen();
    Dateisystem &fs = Dateisystem::aktuell();
    const int fd = m_fd;
    m_fd = -1;
    if (m_geschrieben) {
        if (const int rc = fs.synchronisieren(fd); rc < 0) {
            fs.schliessen(fd);
            fehler(rc);
        }
    }
    if (const int rc = fs.schliessen(fd); rc < 0)
        fehler(rc);
}
