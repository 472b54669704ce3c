/*
 * Keeps all steps in one deque, with m_getan as the border between done and undone. A caller asks
 * naechster(), carries the step out and then calls gegangen(), so a step that could not be written
 * leaves the border where it was.
 */
#include "editor/Verlauf.h"

#include <algorithm>

using Richtung = Katalogschritt::Richtung;

// At least 1, or eintragen() would drop the step it has just added.
Verlauf::Verlauf(std::size_t grenze) : m_grenze(std::max<std::size_t>(grenze, 1)) {}

void Verlauf::eintragen(const Katalogschritt &schritt)
{
    // With five steps and m_getan at 3, the last two go and the new step becomes the fourth.
    m_schritte.erase(m_schritte.begin() + static_cast<std::ptrdiff_t>(m_getan), m_schritte.end());
    m_schritte.push_back(schritt);
    if (m_schritte.size() > m_grenze)
        m_schritte.pop_front();
    m_getan = m_schritte.size();
}

const Katalogschritt *Verlauf::naechster(Richtung richtung) const
{
    if (richtung == Richtung::Zurueck)
        return m_getan > 0 ? &m_schritte[m_getan - 1] : nullptr;
    return m_getan < m_schritte.size() ? &m_schritte[m_getan] : nullptr;
}

void Verlauf::zuletztGetanErsetzen(const Katalogschritt &schritt)
{
    // After a redo this is the redone step only once gegangen() has moved the border past it.
    if (m_getan > 0)
        m_schritte[m_getan - 1] = schritt;
}

void Verlauf::gegangen(Richtung richtung)
{
    if (!naechster(richtung))
        return;
    if (richtung == Richtung::Zurueck)
        --m_getan;
    else
        ++m_getan;
}

void Verlauf::leeren()
{
    m_schritte.clear();
    m_getan = 0;
}

QString Verlauf::menuetext(Richtung richtung) const
{
    const QString befehl = richtung == Richtung::Zurueck ? QStringLiteral("Rückgängig") : QStringLiteral("Wiederholen");
    const Katalogschritt *schritt = naechster(richtung);
    return schritt ? befehl + QStringLiteral(": ") + schritt->name() : befehl;
}

QString Verlauf::statustext(Richtung richtung, const Katalogschritt &schritt)
{
    return (richtung == Richtung::Zurueck ? QStringLiteral(" Rückgängig: ") : QStringLiteral(" Wiederholt: "))
           + schritt.name();
}
