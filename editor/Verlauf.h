#pragma once

#include "editor/Katalogschritt.h"

#include <QString>

#include <cstddef>
#include <deque>

// The catalogue steps of one window since its catalogue was opened, to undo one after the other
// and redo in turn. A new step drops those undone before it, as in every editor. It keeps the
// latest `grenze` steps; the oldest beyond them is forgotten.
class Verlauf {
public:
    // Far more than anyone undoes one by one, and under a megabyte.
    static constexpr std::size_t Grenze = 1000;

    explicit Verlauf(std::size_t grenze = Grenze);

    void eintragen(const Katalogschritt &schritt);
    // The step an undo would undo, or a redo redo; nullptr when there is none.
    const Katalogschritt *naechster(Katalogschritt::Richtung richtung) const;
    // The step naechster() named was written that way: the history moves past it.
    void gegangen(Katalogschritt::Richtung richtung);
    // The step last done is now `schritt` (a compaction redone holds its new backup).
    void zuletztGetanErsetzen(const Katalogschritt &schritt);
    void leeren();

    // The menu item's text: "Rückgängig: Satz gespeichert", "Wiederholen: Satz gelöscht", or the
    // bare command when there is nothing to undo or redo.
    QString menuetext(Katalogschritt::Richtung richtung) const;
    // The status line after the step went that way: " Rückgängig: Satz gespeichert",
    // " Wiederholt: Satz gelöscht".
    static QString statustext(Katalogschritt::Richtung richtung, const Katalogschritt &schritt);

private:
    std::deque<Katalogschritt> m_schritte;
    std::size_t m_getan = 0; // the steps before this one are done, the rest undone
    std::size_t m_grenze;
};
