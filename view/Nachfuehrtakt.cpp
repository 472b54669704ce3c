/*
 * Works out when an update is due from two times; for a first change at 1000 and a last run at 800
 * that is max(1050, 1300) = 1300.
 */
#include "view/Nachfuehrtakt.h"

#include <algorithm>

void Nachfuehrtakt::gemeldet(std::int64_t jetzt)
{
    if (!m_ersteOffene)
        m_ersteOffene = jetzt;
}

std::optional<std::int64_t> Nachfuehrtakt::faellig() const
{
    if (!m_ersteOffene)
        return std::nullopt;
    const std::int64_t gesammelt = *m_ersteOffene + Sammeln;
    return m_letzterLauf ? std::max(gesammelt, *m_letzterLauf + Abstand) : gesammelt;
}

void Nachfuehrtakt::gelaufen(std::int64_t jetzt)
{
    m_ersteOffene.reset();
    m_letzterLauf = jetzt;
}
