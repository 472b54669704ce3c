#pragma once

#include "store/Dateistand.h"
#include "store/Schreibfolge.h"
#include "store/TSatz.h"
#include "store/Wiederherstellung.h"

#include <QString>

#include <cstdint>
#include <optional>

// One change this window made to the catalogue, as the history keeps it to undo and redo: the
// record's index, the file it was written in, and the record's bytes before and after it (two
// records, under a kilobyte). Undoing writes `vorher` back where the file still holds `nachher`,
// redoing writes `nachher` again where it still holds `vorher`: exactly the check "Speichern"
// makes, so that neither ever overwrites a change made outside this window.
class Katalogschritt {
public:
    enum class Art { SatzNeu, SatzGespeichert, SatzGeloescht, DateiVerdichtet };
    enum class Richtung { Zurueck, Vor };

    // "Neu" appended `satz` as record `index`. Undone, the record is marked deleted as
    // "Loeschen" marks one, so that the file keeps its length and no other writer's append
    // after it is cut off; redone, it holds `satz` again.
    static Katalogschritt neuEingefuegt(std::uint64_t index, const TSatz &satz, const Dateistand &datei);
    // "Speichern" wrote `nachher` over `vorher`.
    static Katalogschritt gespeichert(std::uint64_t index, const TSatz &vorher, const TSatz &nachher,
                                      const Dateistand &datei);
    // "Loeschen" wrote `markiert` over `vorher`; undone, the record holds `vorher` again, its
    // category included.
    static Katalogschritt geloescht(std::uint64_t index, const TSatz &vorher, const TSatz &markiert,
                                    const Dateistand &datei);

    // A compaction replaced the file and kept the old one as its backup: undone, the backup is
    // put back (see Wiederherstellung); redone, the catalogue is compacted again. Its records
    // are none of the step's business.
    static Katalogschritt verdichtet(const Wiederherstellung &wiederherstellung);

    Art art() const { return m_art; }
    // For a compaction: how to put the old file back.
    const Wiederherstellung *wiederherstellung() const { return m_wiederherstellung ? &*m_wiederherstellung : nullptr; }
    std::uint64_t index() const { return m_index; }
    // What the record holds once the step went that way: undone, `vorher`; done, `nachher`.
    const TSatz &satzNach(Richtung richtung) const { return richtung == Richtung::Zurueck ? m_vorher : m_nachher; }
    // What it holds before: the other one.
    const TSatz &satzVor(Richtung richtung) const { return richtung == Richtung::Zurueck ? m_nachher : m_vorher; }
    // The step as the menu and the status line name it: "Satz gespeichert".
    QString name() const;

    // Writes the step undone or redone into the catalogue at `pfad`, under the exclusive lock:
    // only when `ansicht` (the view's file) is the file the step was made in, the path still
    // leads to it, and the record holds exactly satzVor(). False: nothing was written. `ansicht`,
    // `geprueft` and `folge` as Dateibefehle::satzSchreiben takes them.
    [[nodiscard]] bool schreiben(Richtung richtung, const QString &pfad, const Dateistand &ansicht,
                                 const Dateistand &geprueft, Schreibfolge &folge) const;

private:
    Katalogschritt(Art art, std::uint64_t index, const TSatz &vorher, const TSatz &nachher, const Dateistand &datei);

    Art m_art;
    std::uint64_t m_index;
    TSatz m_vorher;
    TSatz m_nachher;
    Dateistand m_datei; // only its identity counts: every write moves size and time
    std::optional<Wiederherstellung> m_wiederherstellung;
};
