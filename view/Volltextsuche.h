#pragma once

#include "store/TSatz.h"

#include <QString>

#include <cstddef>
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
    // Whether the pattern starts within the first `laenge` - m + 1 bytes of `text`; `lesbar`
    // bytes from `text` on may be read.
    bool imFeld(const char *text, std::size_t laenge, std::size_t lesbar) const;
    bool gleichAb(const char *text) const;

    // Per pattern byte: a text byte b matches it when (b | m_oder[i]) == m_gleich[i]. A letter
    // A-Z has 0x20 in m_oder and its lower case in m_gleich; every other byte must be equal.
    std::string m_oder;
    std::string m_gleich;
    bool m_moeglich; // false for an empty text or one with characters no file can hold
};
