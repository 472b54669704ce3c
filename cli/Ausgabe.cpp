#include "cli/Ausgabe.h"

#include "store/DateiFehler.h"
#include "store/Dateisystem.h"

#include <unistd.h>

Ausgabe::Ausgabe(std::optional<TempDatei> temp, QString name) : m_temp(std::move(temp)), m_name(std::move(name))
{
    m_puffer.reserve(Block + (Block >> 2));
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

void Ausgabe::fehler(const Fehler &f) const
{
    throw Fehler(QStringLiteral("%1: %2").arg(m_name, f.text()));
}

void Ausgabe::schreiben(const std::string &text)
{
    try {
        if (m_temp) {
            m_temp->schreiben(text.data(), text.size());
            return;
        }
        std::size_t geschrieben = 0;
        const int rc = Dateisystem::aktuell().allesSchreiben(STDOUT_FILENO, text.data(), text.size(), geschrieben);
        if (rc == Dateisystem::KeinPlatz)
            throw DateiFehler::ausNummer(DateiFehler::ZuWenigSpeicher);
        if (rc < 0)
            throw DateiFehler::ausSystemfehler(-rc, QString());
    } catch (const DateiFehler &f) {
        fehler(f);
    }
}

void Ausgabe::blockFertig()
{
    if (m_temp) {
        schreiben(m_puffer);
        m_puffer.clear();
        return;
    }
    m_bloecke.push_back(std::move(m_puffer));
    m_puffer = std::string();
    m_puffer.reserve(Block + (Block >> 2));
}

void Ausgabe::abschliessen()
{
    for (const std::string &block : m_bloecke)
        schreiben(block);
    m_bloecke.clear();
    schreiben(m_puffer);
    m_puffer.clear();
    try {
        if (m_temp)
            m_temp->anStelleDesZiels();
    } catch (const Fehler &f) {
        fehler(f);
    }
}
