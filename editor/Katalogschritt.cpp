/*
 * Holds one change as two record images and writes either over the other. The factories fix which
 * image comes before and which after, satzVor() and satzNach() pick them by direction, and so undo
 * and redo share the one call in schreiben(). A compaction carries no records, only its
 * Wiederherstellung.
 */
#include "editor/Katalogschritt.h"

#include "store/Dateibefehle.h"

Katalogschritt::Katalogschritt(Art art, std::uint64_t index, const TSatz &vorher, const TSatz &nachher,
                               const Dateistand &datei)
    : m_art(art), m_index(index), m_vorher(vorher), m_nachher(nachher), m_datei(datei)
{
}

Katalogschritt Katalogschritt::neuEingefuegt(std::uint64_t index, const TSatz &satz, const Dateistand &datei)
{
    // The image before is the new record with its category set to the delete mark: undoing
    // replaces the record in place, and redoing looks for exactly these bytes.
    TSatz markiert = satz;
    markiert.Kategorie.setzenBytes(TSatz::Loeschmarke);
    return Katalogschritt(Art::SatzNeu, index, markiert, satz, datei);
}

Katalogschritt Katalogschritt::gespeichert(std::uint64_t index, const TSatz &vorher, const TSatz &nachher,
                                           const Dateistand &datei)
{
    return Katalogschritt(Art::SatzGespeichert, index, vorher, nachher, datei);
}

Katalogschritt Katalogschritt::geloescht(std::uint64_t index, const TSatz &vorher, const TSatz &markiert,
                                         const Dateistand &datei)
{
    return Katalogschritt(Art::SatzGeloescht, index, vorher, markiert, datei);
}

Katalogschritt Katalogschritt::verdichtet(const Wiederherstellung &wiederherstellung)
{
    // Index, records and file state are fillers here; schreiben() turns this kind away before it
    // reads them.
    Katalogschritt schritt(Art::DateiVerdichtet, 0, TSatz{}, TSatz{}, Dateistand{});
    schritt.m_wiederherstellung = wiederherstellung;
    return schritt;
}

QString Katalogschritt::name() const
{
    switch (m_art) {
    case Art::SatzNeu: return QStringLiteral("Satz neu eingefügt");
    case Art::SatzGespeichert: return QStringLiteral("Satz gespeichert");
    case Art::SatzGeloescht: return QStringLiteral("Satz gelöscht");
    case Art::DateiVerdichtet: return QStringLiteral("Datei verdichtet");
    }
    return QString();
}

// A step that changes one record; a compaction goes its own way (see wiederherstellung()).
bool Katalogschritt::schreiben(Richtung richtung, const QString &pfad, const Dateistand &ansicht,
                               const Dateistand &geprueft, Schreibfolge &folge) const
{
    // A file put in the catalogue's place (a compaction elsewhere, a copy renamed over it) holds
    // other records at the index, even where the bytes happen to match.
    if (m_art == Art::DateiVerdichtet || !m_datei.gleicheDatei(ansicht))
        return false;
    // The test above covers only the view's file; both states go along so that the path and the
    // record's bytes are checked at the write.
    return Dateibefehle::satzSchreiben(pfad, m_index, satzVor(richtung), satzNach(richtung), ansicht, geprueft, folge);
}
