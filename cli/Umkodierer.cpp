/*
 * Turns UTF-16 or UTF-32 bytes into UTF-8 through a small state machine that can pause between any
 * two bytes. umsetzen() first hands out what is left of the last character, then einheit() puts
 * together the next code unit, surrogate halves are joined, and zeichen() counts lines and fills
 * m_aus again. Cut units, a waiting high surrogate and undelivered UTF-8 stay in members from call
 * to call, so one object serves one text from start to end. The first fault stops the conversion
 * for good; ende() must follow the last bytes, as only it notices a text cut short.
 */
#include "cli/Umkodierer.h"

#include <cstring>

namespace {

bool istUtf16(Umkodierer::Kodierung k)
{
    return k == Umkodierer::Kodierung::Utf16Le || k == Umkodierer::Kodierung::Utf16Be;
}

QString hex(char32_t c)
{
    // Pads to four digits but never cuts: 0xA becomes "000A".
    return QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, u'0');
}

} // namespace

std::optional<Umkodierer::Kodierung> Umkodierer::ausBom(std::string_view anfang)
{
    // A start shorter than the mark gives a shorter piece and so no match. The marks need the sv
    // suffix, as a plain C string would end at their first NUL.
    const auto ist = [&](std::string_view bom) { return anfang.substr(0, bom.size()) == bom; };
    using namespace std::string_view_literals;
    // UTF-32 LE first: its mark begins with UTF-16 LE's.
    if (ist("\xFF\xFE\0\0"sv))
        return Kodierung::Utf32Le;
    if (ist("\0\0\xFE\xFF"sv))
        return Kodierung::Utf32Be;
    if (ist("\xFF\xFE"sv))
        return Kodierung::Utf16Le;
    if (ist("\xFE\xFF"sv))
        return Kodierung::Utf16Be;
    return std::nullopt;
}

void Umkodierer::fehlerSetzen(const QString &grund)
{
    // A fault right after a lone CR stands on the line that CR began.
    m_fehler = QStringLiteral("Zeile %1: %2").arg(m_zeile + (m_nachCr ? 1 : 0)).arg(grund);
}

bool Umkodierer::einheit(std::string_view &roh, char32_t &wert)
{
    const std::size_t breite = istUtf16(m_kodierung) ? 2 : 4;
    const unsigned char *b;
    // A whole unit with nothing left over is read in place; `b` stays valid because remove_prefix
    // moves only the view.
    if (m_teilAnzahl == 0 && roh.size() >= breite) {
        b = reinterpret_cast<const unsigned char *>(roh.data());
        roh.remove_prefix(breite);
    } else {
        // Otherwise the unit is gathered byte by byte. With UTF-16 and three raw bytes, the third
        // waits here, false is returned with `roh` empty, and the next call's first byte completes
        // it.
        while (m_teilAnzahl < breite && !roh.empty()) {
            m_teil[m_teilAnzahl++] = static_cast<unsigned char>(roh.front());
            roh.remove_prefix(1);
        }
        if (m_teilAnzahl < breite)
            return false;
        m_teilAnzahl = 0;
        b = m_teil;
    }
    switch (m_kodierung) {
    case Kodierung::Utf16Le: wert = char32_t(b[0]) | char32_t(b[1]) << 8; break;
    case Kodierung::Utf16Be: wert = char32_t(b[1]) | char32_t(b[0]) << 8; break;
    case Kodierung::Utf32Le:
        wert = char32_t(b[0]) | char32_t(b[1]) << 8 | char32_t(b[2]) << 16 | char32_t(b[3]) << 24;
        break;
    case Kodierung::Utf32Be:
        wert = char32_t(b[3]) | char32_t(b[2]) << 8 | char32_t(b[1]) << 16 | char32_t(b[0]) << 24;
        break;
    }
    return true;
}

void Umkodierer::zeichen(char32_t c)
{
    // Every LF ends a line, and every CR that no LF follows.
    if (c == '\n') {
        ++m_zeile;
        m_nachCr = false;
    } else {
        if (m_nachCr)
            ++m_zeile;
        // A CR counts only once the next character is known: CR LF adds one line at the LF, CR CR
        // adds one at the second CR and leaves that one waiting.
        m_nachCr = c == '\r';
    }
    char *a = m_aus;
    if (c < 0x80) {
        *a++ = char(c);
    } else if (c < 0x800) {
        *a++ = char(0xC0 | c >> 6);
        *a++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *a++ = char(0xE0 | c >> 12);
        *a++ = char(0x80 | (c >> 6 & 0x3F));
        *a++ = char(0x80 | (c & 0x3F));
    } else {
        *a++ = char(0xF0 | c >> 18);
        *a++ = char(0x80 | (c >> 12 & 0x3F));
        *a++ = char(0x80 | (c >> 6 & 0x3F));
        *a++ = char(0x80 | (c & 0x3F));
    }
    // Overwrites m_aus, so the previous character must have been handed out in full; umsetzen()
    // sees to that.
    m_ausAnfang = 0;
    m_ausEnde = std::size_t(a - m_aus);
}

std::size_t Umkodierer::umsetzen(std::string_view &roh, char *ziel, std::size_t platz)
{
    std::size_t n = 0;
    for (;;) {
        // Room for two bytes and a waiting E2 82 AC: E2 82 go out now, AC comes first in the next
        // call. A result below `platz` means that `roh` is used up or a fault was met.
        const std::size_t stueck = std::min(m_ausEnde - m_ausAnfang, platz - n);
        std::memcpy(ziel + n, m_aus + m_ausAnfang, stueck);
        m_ausAnfang += stueck;
        n += stueck;
        if (m_ausAnfang < m_ausEnde || n == platz || !m_fehler.isEmpty())
            return n;
        char32_t u = 0;
        if (!einheit(roh, u))
            return n;
        if (istUtf16(m_kodierung)) {
            const bool hoch = u >= 0xD800 && u <= 0xDBFF;
            const bool tief = u >= 0xDC00 && u <= 0xDFFF;
            // Also catches a second high surrogate after the first.
            if (m_hoch != 0 && !tief) {
                fehlerSetzen(QStringLiteral("Die Datei ist kein gültiges UTF-16 (Surrogat U+%1 ohne zweite Hälfte)")
                                 .arg(hex(m_hoch)));
                return n;
            }
            if (m_hoch == 0 && tief) {
                fehlerSetzen(
                    QStringLiteral("Die Datei ist kein gültiges UTF-16 (Surrogat U+%1 ohne erste Hälfte)").arg(hex(u)));
                return n;
            }
            if (hoch) {
                m_hoch = u;
                continue;
            }
            if (tief) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                u = 0x10000 + ((m_hoch - 0xD800) << 10) + (u - 0xDC00);
                m_hoch = 0;
            }
        } else if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
            fehlerSetzen(QStringLiteral("Die Datei ist kein gültiges UTF-32 (%1 ist kein Zeichen)")
                             .arg(QStringLiteral("0x%1").arg(QString::number(static_cast<uint>(u), 16).toUpper())));
            return n;
        }
        zeichen(u);
    }
}

void Umkodierer::ende()
{
    if (!m_fehler.isEmpty())
        return;
    const QString name = istUtf16(m_kodierung) ? QStringLiteral("UTF-16") : QStringLiteral("UTF-32");
    // Checked before m_hoch: a high surrogate followed by a single byte is reported as a text
    // ending inside a character.
    if (m_teilAnzahl > 0)
        fehlerSetzen(QStringLiteral("Die Datei endet mitten in einem %1-Zeichen").arg(name));
    else if (m_hoch != 0)
        fehlerSetzen(
            QStringLiteral("Die Datei ist kein gültiges UTF-16 (Surrogat U+%1 ohne zweite Hälfte)").arg(hex(m_hoch)));
}
