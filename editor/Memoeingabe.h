#pragma once

#include <QString>

// What the description memo keeps of an edit. Its room is counted as the file counts it (a line
// break takes two characters, see Memotext), and only characters a catalogue can hold go in.
namespace Memoeingabe {

struct Ergebnis {
    QString text;            // the memo's text after the edit
    qsizetype cursor = -1;   // where the cursor goes when `text` differs from the edited text
    bool abgewiesen = false; // something of the edit was refused: the user hears a beep
};

// An edit turned `vorher` into `nachher`. It is kept when it fits into `grenze` or does not
// lengthen the text (Backspace in a description that arrived too long). An insertion that does
// not fit keeps as much of its beginning as fits, and none of it when it holds a character no
// catalogue can store.
Ergebnis pruefen(const QString &vorher, const QString &nachher, qsizetype grenze);

} // namespace Memoeingabe
