/*
 * Builds the record from the fields' texts, then puts back the read bytes of each field whose text
 * still equals the shown one, the date excepted. satz() and beschreibungLaenge() compare the
 * description alike, so the length reported belongs to the bytes chosen.
 */
#include "editor/GezeigterSatz.h"

#include "editor/Memotext.h"

GezeigterSatz::GezeigterSatz(const TSatz &gelesen, const Editorfelder &gezeigt) : m_gelesen(gelesen), m_gezeigt(gezeigt)
{
}

TSatz GezeigterSatz::satz(const Editorfelder &jetzt, const QDate &heute) const
{
    TSatz s = jetzt.satz(heute);
    if (!m_gelesen)
        return s;
    const TSatz &alt = *m_gelesen;
    const Editorfelder &g = m_gezeigt;
    // The date is stamped anew whatever its field shows.
    if (jetzt.Kategorie == g.Kategorie)
        s.Kategorie = alt.Kategorie;
    if (jetzt.ProgrammName == g.ProgrammName)
        s.ProgrammName = alt.ProgrammName;
    // A lone LF shown as a line break would otherwise go back as CR LF, one byte longer.
    if (jetzt.Beschreibung == g.Beschreibung)
        s.Beschreibung = alt.Beschreibung;
    if (jetzt.Betriebssystem == g.Betriebssystem)
        s.Betriebssystem = alt.Betriebssystem;
    if (jetzt.Version == g.Version)
        s.Version = alt.Version;
    if (jetzt.Quelle == g.Quelle)
        s.Quelle = alt.Quelle;
    if (jetzt.Preis == g.Preis)
        s.Preis = alt.Preis;
    return s;
}

std::size_t GezeigterSatz::beschreibungLaenge(const Editorfelder &jetzt) const
{
    if (m_gelesen && jetzt.Beschreibung == m_gezeigt.Beschreibung)
        return m_gelesen->Beschreibung.laenge();
    return static_cast<std::size_t>(Memotext::laengeInDatei(jetzt.Beschreibung));
}
