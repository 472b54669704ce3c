#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Splits CSV text into rows and fields (RFC 4180): a field that begins with a double quote
// runs to the closing quote, may hold the separator and line breaks, and a doubled quote in it
// stands for one. A row ends with CR LF, LF or a lone CR. The separator and the breaks are
// ASCII, so the bytes may be UTF-8 or Windows-1252 alike.
class CsvLeser {
public:
    CsvLeser(std::string_view daten, char trenner);

    // The fields of the next row, valid until the next call; false at the end of the text.
    // Throws Fehler for a quote that is never closed.
    bool zeile(std::vector<std::string_view> &felder);
    // The line (from 1) on which the row read last begins.
    std::size_t zeilennummer() const { return m_zeilennummer; }
    // Where the next row begins in the text.
    std::size_t position() const { return m_pos; }

private:
    std::string_view feldInAnfuehrung(std::size_t nummer);
    std::string_view feldOhneAnfuehrung();
    bool feldendeErreicht() const;
    std::string &puffer(std::size_t nummer);
    // Consumes a row end at the position, if one stands there.
    bool zeilenende();

    std::string_view m_daten;
    char m_trenner;
    std::array<bool, 256> m_feldende{}; // the bytes that end an unquoted field
    std::size_t m_pos = 0;
    std::size_t m_zeile = 1;        // the line at m_pos
    std::size_t m_zeilennummer = 0; // where the last row began
    // Fields that had to be put together (doubled quotes), by field number; a deque keeps the
    // views into earlier ones valid while it grows.
    std::deque<std::string> m_entquotet;
};
