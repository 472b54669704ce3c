#include "view/Volltextsuche.h"

#include "store/Zeichensatz.h"

#include <algorithm>

namespace {

char gross(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

Volltextsuche::Volltextsuche(const QString &suchText)
    : m_muster(Zeichensatz::kodieren(suchText)),
      m_moeglich(!suchText.isEmpty() && Zeichensatz::speicherbar(suchText))
{
    std::transform(m_muster.begin(), m_muster.end(), m_muster.begin(), gross);
}

bool Volltextsuche::inFeld(std::string_view feld) const
{
    if (feld.size() < m_muster.size())
        return false;
    char puffer[256];
    std::transform(feld.begin(), feld.end(), puffer, gross);
    return std::string_view(puffer, feld.size()).find(m_muster) != std::string_view::npos;
}

bool Volltextsuche::trifft(const TSatz &s) const
{
    return m_moeglich
        && (inFeld(s.Kategorie.bytes()) || inFeld(s.ProgrammName.bytes()) || inFeld(s.Beschreibung.bytes())
            || inFeld(s.Betriebssystem.bytes()) || inFeld(s.Version.bytes()) || inFeld(s.Quelle.bytes())
            || inFeld(s.Preis.bytes()) || inFeld(s.Datum.bytes()));
}
