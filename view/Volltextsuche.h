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
    // The same for a record's 423 bytes as they lie in the file.
    bool trifft(const char *satz) const;

private:
    std::string m_muster; // Windows-1252 bytes, a-z raised
    bool m_moeglich;      // false for an empty text or one with characters no file can hold
    char m_trenner = 0;   // a byte the pattern does not hold
};
