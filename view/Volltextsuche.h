#pragma once

#include "store/TSatz.h"

#include <QString>

#include <string>

// The full-text search of the view: a text found in any of a record's eight fields, with only
// the letters a to z compared regardless of case; umlauts and ß must match exactly.
class Volltextsuche {
public:
    explicit Volltextsuche(const QString &suchText);
    bool trifft(const TSatz &satz) const;

private:
    bool inFeld(std::string_view feld) const;

    std::string m_muster; // Windows-1252 bytes, a-z raised
    bool m_moeglich;      // false for an empty text or one with characters no file can hold
};
