#include "store/TempDatei.h"

#include "store/DateiFehler.h"
#include "store/Dateisystem.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

namespace {

constexpr int Versuche = 100;
constexpr unsigned NeueDateiRechte = 0666;
// Nobody else may read the content before the target's own bits are set.
constexpr unsigned VorlaeufigeRechte = 0600;

QByteArray nativ(const QString &pfad)
{
    return QFile::encodeName(pfad);
}

QString zufallsEndung()
{
    static const char zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString endung;
    for (int i = 0; i < 6; ++i)
        endung += QLatin1Char(zeichen[QRandomGenerator::global()->bounded(int(sizeof zeichen - 1))]);
    return endung;
}

// The path the replacement is renamed onto: the file itself when `ziel` exists (through any
// link), else `ziel` as given.
QString echtesZiel(const QString &ziel)
{
    QByteArray echt;
    const int rc = Dateisystem::aktuell().echterPfad(nativ(ziel), echt);
    if (rc == 0)
        return QFile::decodeName(echt);
    if (rc == -ENOENT)
        return QFileInfo(ziel).absoluteFilePath();
    throw DateiFehler::ausSystemfehler(-rc, ziel);
}

} // namespace

TempDatei::TempDatei(QString pfad, QString ziel, int fd)
    : m_pfad(std::move(pfad)), m_ziel(std::move(ziel)), m_fd(fd), m_vorhanden(true)
{
}

TempDatei::TempDatei(TempDatei &&anderes) noexcept
    : m_pfad(std::move(anderes.m_pfad)), m_ziel(std::move(anderes.m_ziel)), m_fd(anderes.m_fd),
      m_vorhanden(anderes.m_vorhanden)
{
    anderes.m_fd = -1;
    anderes.m_vorhanden = false;
}

TempDatei &TempDatei::operator=(TempDatei &&anderes) noexcept
{
    if (this != &anderes) {
        entfernen();
        m_pfad = std::move(anderes.m_pfad);
        m_ziel = std::move(anderes.m_ziel);
        m_fd = anderes.m_fd;
        m_vorhanden = anderes.m_vorhanden;
        anderes.m_fd = -1;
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
    const QString echt = echtesZiel(ziel);
    const QFileInfo info(echt);

    // A target that cannot be looked at is no missing target: its permission bits would be lost.
    Dateisystem::Eigenschaften bisher;
    const int befund = fs.eigenschaften(nativ(echt), bisher);
    if (befund < 0 && befund != -ENOENT)
        throw DateiFehler::ausSystemfehler(-befund, echt);
    const bool zielDa = befund == 0;

    for (int versuch = 0;; ++versuch) {
        const QString pfad = info.absolutePath() + QLatin1Char('/') + info.fileName()
                             + QStringLiteral(".tmp-") + zufallsEndung();
        const int fd = fs.neuErzeugen(nativ(pfad), zielDa ? VorlaeufigeRechte : NeueDateiRechte);
        if (fd == -EEXIST && versuch + 1 < Versuche)
            continue;
        if (fd < 0)
            throw DateiFehler::ausSystemfehler(-fd, pfad);
        TempDatei temp(pfad, echt, fd);
        if (zielDa) {
            if (const int rc = fs.rechteSetzen(fd, bisher.rechte); rc < 0)
                throw DateiFehler::ausSystemfehler(-rc, pfad);
        }
        return temp;
    }
}

void TempDatei::schreiben(const char *daten, std::size_t anzahl)
{
    if (m_fd < 0)
        throw DateiFehler::ausNummer(DateiFehler::NichtGeoeffnet);
    Dateisystem &fs = Dateisystem::aktuell();
    std::size_t geschrieben = 0;
    while (geschrieben < anzahl) {
        const long long n = fs.schreiben(m_fd, daten + geschrieben, anzahl - geschrieben);
        if (n < 0)
            throw DateiFehler::ausSystemfehler(static_cast<int>(-n), m_pfad);
        if (n == 0)
            throw DateiFehler::ausNummer(DateiFehler::ZuWenigSpeicher);
        geschrieben += static_cast<std::size_t>(n);
    }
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

void TempDatei::anStelleDesZiels()
{
    if (!m_vorhanden)
        throw DateiFehler::ausNummer(DateiFehler::NichtGeoeffnet);
    if (m_fd >= 0)
        abschliessen();
    Dateisystem &fs = Dateisystem::aktuell();
    if (const int rc = fs.umbenennen(nativ(m_pfad), nativ(m_ziel)); rc < 0) {
        entfernen();
        throw DateiFehler::ausSystemfehler(-rc, m_ziel);
    }
    m_vorhanden = false;
    // The rename has happened and readers see the new content; a failure to make it durable
    // must not claim otherwise, so it is not reported.
    fs.ordnerSynchronisieren(nativ(QFileInfo(m_ziel).absolutePath()));
}

void TempDatei::entfernen() noexcept
{
    Dateisystem &fs = Dateisystem::aktuell();
    if (m_fd >= 0) {
        fs.schliessen(m_fd);
        m_fd = -1;
    }
    if (m_vorhanden) {
        fs.loeschen(nativ(m_pfad));
        m_vorhanden = false;
    }
}
