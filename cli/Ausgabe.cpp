/*
 * Gathers text in m_puffer and passes it on by one of two routes, chosen by whether m_temp is set:
 * to the temporary file beside the target, or by way of m_zwischen to standard output. Callers
 * append to puffer(), call weiter() as the text grows and abschliessen() at the end; without that
 * last call the text still in the buffer is dropped. Failures of the store are caught on the way
 * and thrown on with the target's name in front.
 */
#include "cli/Ausgabe.h"

#include "store/DateiFehler.h"
#include "store/Dateisystem.h"

#include <QtGlobal>

#include <cerrno>
#include <unistd.h>

#include <utility>

namespace {

// A write that took no byte at all: the disk is full.
void pruefen(int rc)
{
    if (rc == Dateisystem::KeinPlatz || rc == -ENOSPC || rc == -EDQUOT)
        throw DateiFehler::ausNummer(DateiFehler::ZuWenigSpeicher);
    // A negative rc is a negated error number: -5 goes on as 5. The name stays empty because the
    // method that catches this puts its own in front.
    if (rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, QString());
}

} // namespace

Ausgabe::Ausgabe(std::optional<TempDatei> temp, QString name) : m_temp(std::move(temp)), m_name(std::move(name))
{
    // weiter() looks at the size only after text was appended, so the buffer passes Block before
    // it is emptied: 1048576 + 262144 bytes leave room for that without growing.
    m_puffer.reserve(Block + (Block >> 2));
}

// The source is left with -1, so that just one of the two objects closes the descriptor.
Ausgabe::Ausgabe(Ausgabe &&anderes) noexcept
    : m_temp(std::move(anderes.m_temp)), m_name(std::move(anderes.m_name)), m_puffer(std::move(anderes.m_puffer)),
      m_zwischen(std::exchange(anderes.m_zwischen, -1))
{
}

Ausgabe::~Ausgabe()
{
    if (m_zwischen >= 0)
        Dateisystem::aktuell().schliessen(m_zwischen);
}

Ausgabe Ausgabe::standard()
{
    return Ausgabe(std::nullopt, QStringLiteral("Standardausgabe"));
}

Ausgabe Ausgabe::datei(const QString &ziel)
{
    try {
        return Ausgabe(TempDatei::neben(ziel), ziel);
    } catch (const Fehler &f) {
        throw Fehler(QStringLiteral("%1: %2").arg(ziel, f.text()));
    }
}

QString Ausgabe::zwischenOrdner()
{
    const QString ordner = qEnvironmentVariable("TMPDIR");
    return ordner.isEmpty() ? QStringLiteral("/tmp") : ordner;
}

void Ausgabe::fehler(const Fehler &f) const
{
    throw Fehler(QStringLiteral("%1: %2").arg(m_name, f.text()));
}

void Ausgabe::zwischenFehler(const Fehler &f) const
{
    throw Fehler(QStringLiteral("Zwischendatei der Standardausgabe in %1: %2").arg(zwischenOrdner(), f.text()));
}

void Ausgabe::zwischenSchreiben()
{
    Dateisystem &fs = Dateisystem::aktuell();
    try {
        if (m_zwischen < 0) {
            const int fd = fs.unbenanntErzeugen(zwischenOrdner());
            if (fd < 0)
                throw DateiFehler::ausSystemfehler(-fd, QString());
            // Taken over only once it is valid: after a failure m_zwischen stays -1 and the
            // destructor closes nothing.
            m_zwischen = fd;
        }
        std::size_t geschrieben = 0;
        pruefen(fs.allesSchreiben(m_zwischen, m_puffer.data(), m_puffer.size(), geschrieben));
    } catch (const DateiFehler &f) {
        zwischenFehler(f);
    }
    m_puffer.clear();
}

void Ausgabe::blockFertig()
{
    if (!m_temp) {
        zwischenSchreiben();
        return;
    }
    try {
        m_temp->schreiben(m_puffer.data(), m_puffer.size());
    } catch (const DateiFehler &f) {
        fehler(f);
    }
    m_puffer.clear();
}

void Ausgabe::ausgeben(const char *daten, std::size_t anzahl)
{
    try {
        std::size_t geschrieben = 0;
        pruefen(Dateisystem::aktuell().allesSchreiben(STDOUT_FILENO, daten, anzahl, geschrieben));
    } catch (const DateiFehler &f) {
        fehler(f);
    }
}

// The waiting text from its beginning, block by block through the buffer.
void Ausgabe::zwischenAusgeben()
{
    Dateisystem &fs = Dateisystem::aktuell();
    // The buffer is overwritten from here on, so its text must already be in the file.
    m_puffer.resize(Block);
    for (long long an = 0;;) {
        long long n = 0;
        try {
            // Only the first round goes back to the start, later reads carry on where the last one
            // ended. With full reads, 2.5 MiB leave as 1, 1 and 0.5 MiB, then n == 0 ends the
            // loop.
            if (const long long s = an == 0 ? fs.suchen(m_zwischen, 0) : 0; s < 0)
                throw DateiFehler::ausSystemfehler(static_cast<int>(-s), QString());
            n = fs.lesen(m_zwischen, m_puffer.data(), m_puffer.size());
            if (n < 0)
                throw DateiFehler::ausSystemfehler(static_cast<int>(-n), QString());
        } catch (const DateiFehler &f) {
            zwischenFehler(f);
        }
        if (n == 0)
            break;
        ausgeben(m_puffer.data(), static_cast<std::size_t>(n));
        an += n;
    }
    m_puffer.clear();
}

void Ausgabe::abschliessen()
{
    if (m_temp) {
        blockFertig();
        try {
            m_temp->anStelleDesZiels();
        } catch (const Fehler &f) {
            fehler(f);
        }
        return;
    }
    // The whole text is in place before the first byte goes out.
    if (m_zwischen >= 0) {
        zwischenSchreiben();
        zwischenAusgeben();
    } else {
        // No block was ever filled, so the text goes out straight from memory.
        ausgeben(m_puffer.data(), m_puffer.size());
        m_puffer.clear();
    }
}
