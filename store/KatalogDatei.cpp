#include "store/KatalogDatei.h"

#include "store/DateiFehler.h"
#include "store/Dateisystem.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <cstring>

namespace {

constexpr std::int64_t PufferSaetze = 620; // about 256 KiB

QByteArray nativ(const QString &pfad)
{
    return QFile::encodeName(pfad);
}

} // namespace

KatalogDatei::KatalogDatei(QString pfad, int fd) : m_pfad(std::move(pfad)), m_fd(fd) {}

KatalogDatei::KatalogDatei(KatalogDatei &&anderes) noexcept
    : m_pfad(std::move(anderes.m_pfad)), m_fd(anderes.m_fd), m_position(anderes.m_position),
      m_groesse(anderes.m_groesse), m_geschrieben(anderes.m_geschrieben),
      m_puffer(std::move(anderes.m_puffer)), m_pufferAnfang(anderes.m_pufferAnfang),
      m_pufferEnde(anderes.m_pufferEnde), m_nachSprung(anderes.m_nachSprung)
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

KatalogDatei KatalogDatei::oeffnen(const QString &pfad)
{
    const int fd = Dateisystem::aktuell().oeffnen(nativ(pfad));
    if (fd < 0)
        throw DateiFehler::ausSystemfehler(-fd, pfad);
    KatalogDatei datei(pfad, fd);
    const long long groesse = Dateisystem::aktuell().groesse(fd);
    if (groesse < 0)
        datei.fehler(groesse);
    datei.m_groesse = groesse;
    return datei;
}

void KatalogDatei::leerErzeugen(const QString &pfad)
{
    Dateisystem &fs = Dateisystem::aktuell();
    const int fd = fs.erzeugen(nativ(pfad));
    if (fd < 0)
        throw DateiFehler::ausSystemfehler(-fd, pfad);
    KatalogDatei datei(pfad, fd);
    if (const int rc = fs.kuerzen(fd, 0); rc < 0)
        datei.fehler(rc);
    datei.m_geschrieben = true;
    datei.schliessen();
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

void KatalogDatei::positionieren(std::uint64_t index)
{
    offenPruefen();
    if (const long long rc = Dateisystem::aktuell().suchen(m_fd, static_cast<std::int64_t>(index * SatzGroesse)); rc < 0)
        fehler(rc);
    m_nachSprung = true;
    m_position = static_cast<std::int64_t>(index * SatzGroesse);
}

std::optional<DateiFehler> KatalogDatei::bytesSchreiben(std::int64_t stelle, const char *daten,
                                                       std::size_t &geschrieben)
{
    Dateisystem &fs = Dateisystem::aktuell();
    geschrieben = 0;
    if (const long long rc = fs.suchen(m_fd, stelle); rc < 0)
        return DateiFehler::ausSystemfehler(static_cast<int>(-rc), m_pfad);
    while (geschrieben < SatzGroesse) {
        const long long n = fs.schreiben(m_fd, daten + geschrieben, SatzGroesse - geschrieben);
        if (n < 0)
            return DateiFehler::ausSystemfehler(static_cast<int>(-n), m_pfad);
        if (n == 0)
            return DateiFehler::ausNummer(DateiFehler::ZuWenigSpeicher);
        geschrieben += static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

void KatalogDatei::schreiben(const TSatz &satz)
{
    offenPruefen();
    const std::int64_t alteGroesse = m_groesse;
    const bool verlaengert = m_position + static_cast<std::int64_t>(SatzGroesse) > alteGroesse;
    // A record in the file is either old or new, never torn: an overwrite keeps the old bytes
    // to put back, a failed append is cut back to the old length.
    TSatz alt{};
    if (!verlaengert) {
        naechsterLesen(alt);
        m_position -= static_cast<std::int64_t>(SatzGroesse);
    }
    // Whatever happens below, the read-ahead no longer shows the file.
    m_pufferAnfang = m_pufferEnde = 0;
    m_geschrieben = true;

    std::size_t geschrieben = 0;
    if (const auto f = bytesSchreiben(m_position, reinterpret_cast<const char *>(&satz), geschrieben)) {
        if (verlaengert)
            Dateisystem::aktuell().kuerzen(m_fd, alteGroesse);
        else if (geschrieben > 0)
            bytesSchreiben(m_position, reinterpret_cast<const char *>(&alt), geschrieben);
        throw *f;
    }
    m_position += static_cast<std::int64_t>(SatzGroesse);
    m_groesse = std::max(m_groesse, m_position);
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
