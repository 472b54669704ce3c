#pragma once

#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>

// A text in UTF-16 or UTF-32 with its byte order mark (as a spreadsheet saves "Unicode text"),
// turned into UTF-8 piece by piece as it is read: the raw bytes may be cut anywhere, the UTF-8
// may be taken in pieces of any size, and nothing but a few bytes is kept in between. The byte
// order mark itself becomes the UTF-8 one. A code unit that is not a character (a surrogate
// without its other half, a UTF-32 value beyond U+10FFFF) or a text that ends inside one stops
// the conversion there, with the line it stands on (counted as CsvLeser counts them).
class Umkodierer {
public:
    enum class Kodierung { Utf16Le, Utf16Be, Utf32Le, Utf32Be };

    // The encoding whose byte order mark begins `anfang` (the text's first four bytes, or all
    // of it when shorter); none for any other start.
    static std::optional<Kodierung> ausBom(std::string_view anfang);

    explicit Umkodierer(Kodierung kodierung) : m_kodierung(kodierung) {}

    // Converts bytes from the front of `roh`, removing those it took, into `ziel` with room for
    // `platz` bytes, until either is used up or a fault is met. The bytes written.
    std::size_t umsetzen(std::string_view &roh, char *ziel, std::size_t platz);
    // The raw text has ended: a code unit or pair cut short is a fault.
    void ende();
    // The fault, "Zeile N: …"; empty while there is none. The UTF-8 before it has been handed out.
    const QString &fehler() const { return m_fehler; }

private:
    bool einheit(std::string_view &roh, char32_t &wert);
    void fehlerSetzen(const QString &grund);
    // Counts the lines of the character and puts its UTF-8 into m_aus.
    void zeichen(char32_t c);

    Kodierung m_kodierung;
    unsigned char m_teil[4] = {}; // a code unit cut by the end of the raw bytes
    std::size_t m_teilAnzahl = 0;
    char32_t m_hoch = 0; // a high surrogate waiting for its low one
    char m_aus[4] = {};  // a character's UTF-8 waiting for room
    std::size_t m_ausAnfang = 0;
    std::size_t m_ausEnde = 0;
    std::size_t m_zeile = 1;
    bool m_nachCr = false;
    QString m_fehler;
};
