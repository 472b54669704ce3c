#pragma once

#include "store/TSatz.h"

#include <QDate>
#include <QString>

// The texts of the record editor's eight fields.
struct Editorfelder {
    QString Kategorie;
    QString ProgrammName;
    QString Beschreibung; // as the memo holds it; see Memotext for its line breaks
    QString Betriebssystem;
    QString Version;
    QString Quelle;
    QString Preis;
    QString Datum;

    static Editorfelder aus(const TSatz &satz);

    // The record to store: every text cut to its field, the date of the store stamped in
    // place of whatever the date field shows.
    TSatz satz(const QDate &heute) const;

    static QString datumText(const QDate &tag);
};
