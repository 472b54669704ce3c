#pragma once

#include "editor/Editorfelder.h"
#include "editor/GezeigterSatz.h"
#include "editor/SatzPruefung.h"
#include "store/TSatz.h"

class MemoBegrenzung;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The record editor of the main window: its eight fields, the description memo's limit, and
// the record the fields show, so that a field left as shown stores the bytes it was read with.
// Each line field takes only what a catalogue can hold and beeps at anything else.
class Satzeditor {
public:
    // The window's fields the editor works on, named as in the window.
    struct Felder {
        QLineEdit *Kategorie;
        QLineEdit *ProgrammName;
        QPlainTextEdit *Beschreibung;
        QLineEdit *Betriebssystem;
        QLineEdit *Version;
        QLineEdit *Quelle;
        QLineEdit *Preis;
        QLineEdit *Datum;
    };

    explicit Satzeditor(const Felder &felder);

    // The fields' placeholders (their names), no record shown.
    void zuruecksetzen();
    // Shows `satz`: what the fields hold then is what the user sees of it.
    void zeigen(const TSatz &satz);
    // Puts texts into the fields, the record shown staying the same.
    void setzen(const Editorfelder &felder);
    // Puts back what the editor held before a reset: the record shown and the fields' texts,
    // so that a field the user left as shown still stores the bytes it was read with.
    void wiederherstellen(const GezeigterSatz &gezeigt, const Editorfelder &felder);
    // What the fields hold now.
    Editorfelder texte() const;
    // The field a check's finding names.
    QWidget *feldVon(SatzPruefung::Feld feld) const;
    const GezeigterSatz &gezeigt() const { return m_gezeigt; }

private:
    Felder m_felder;
    MemoBegrenzung *m_memo;
    GezeigterSatz m_gezeigt;
};
