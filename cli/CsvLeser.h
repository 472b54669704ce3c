#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Splits CSV text into rows and fields (RFC 4180): a field that begins with a double quote
// runs to the closing quote, may hold the separator and line breaks, and a doubled quote in it
// stands for one. A row ends with CR LF, LF or a lone CR. The separator and the breaks are
// ASCII, so the bytes may be UTF-8 or Windows-1252 alike.
//
// The reader may see the text through a window that does not reach its end (`ganz` false): a
// row that runs to the window's end is then not taken but reported as MehrText, and the reader
// goes on from the same row in the next window.
class CsvLeser {
public:
    CsvLeser(std::string_view daten, char trenner, bool ganz = true);

    enum class Ergebnis { Zeile, Ende, MehrText };
    // The fields of the next row, valid until the next call; Ende at the end of the text.
    // Throws Fehler for a quote that is never closed.
    Ergebnis zeile(std::vector<std::string_view> &felder);
    // The next window on the text, whose first byte is the one at position() in the last.
    void weiter(std::string_view daten, bool ganz);
    // The line (from 1) on which the row read last begins.
    std::size_t zeilennummer() const { return m_zeilennummer; }
    // Where the next row begins in the window.
    std::size_t position() const { return m_pos; }
    // The line (from 1) on which the next row begins.
    std::size_t naechsteZeilennummer() const { return m_zeile; }
    // Goes on at `position` in the window, `zeilen` lines further on: the rows in between were
    // read by another reader.
    void springen(std::size_t position, std::size_t zeilen);

private:
    std::string_view feldInAnfuehrung(std::size_t nummer);
    void zeileLesen(std::vector<std::string_view> &felder);
    // Moves to the end of the unquoted field at the position.
    void bisFeldende();
    std::string_view feldOhneAnfuehrung();
    bool feldendeErreicht() const;
    std::string &puffer(std::size_t nummer);
    // Consumes a row end at the position, if one stands there.
    bool zeilenende();

    struct MehrText {};

    std::string_view m_daten;
    bool m_ganz;
    char m_trenner;
    std::size_t m_pos = 0;
    std::size_t m_zeile = 1;        // the line at m_pos
    std::size_t m_zeilennummer = 0; // where the last row began
    // Fields that had to be put together (doubled quotes), by field number; a deque keeps the
    // views into earlier ones valid while it grows.
    std::deque<std::string> m_entquotet;
};
