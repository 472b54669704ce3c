#include "view/Namensverzeichnis.h"

#include "store/Zeichensatz.h"

std::uint32_t Namensverzeichnis::aufnehmen(std::string_view roh)
{
    if (const auto it = m_ids.find(roh); it != m_ids.end())
        return it->second;
    const auto id = static_cast<std::uint32_t>(m_texte.size());
    m_texte.emplace_back(roh);
    m_ids.emplace(m_texte.back(), id);
    return id;
}

std::uint32_t Namensverzeichnis::finden(std::string_view roh) const
{
    const auto it = m_ids.find(roh);
    return it == m_ids.end() ? Fehlt : it->second;
}

QString Namensverzeichnis::text(std::uint32_t id) const
{
    return Zeichensatz::dekodieren(m_texte[id]);
}
