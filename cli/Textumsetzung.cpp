#include "cli/Textumsetzung.h"

#include "cli/Bytesuche.h"
#include "store/Zeichensatz.h"

#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <cstring>

namespace Textumsetzung {
namespace {

// The UTF-8 bytes of one Windows-1252 byte, and how many there are: four bytes, copied whole.
struct Utf8Folge {
    char bytes[3];
    std::uint8_t laenge;
};
static_assert(sizeof(Utf8Folge) == 4);

const std::array<Utf8Folge, 256> &utf8Tabelle()
{
    static const std::array<Utf8Folge, 256> t = [] {
        std::array<Utf8Folge, 256> ergebnis{};
        for (int b = 0; b < 256; ++b) {
            const char16_t c = Zeichensatz::zeichen(static_cast<unsigned char>(b)).unicode();
            Utf8Folge &f = ergebnis[b];
            if (c < 0x80) {
                f = {{static_cast<char>(c)}, 1};
            } else if (c < 0x800) {
                f = {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))}, 2};
            } else {
                f = {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                      static_cast<char>(0x80 | (c & 0x3F))},
                     3};
            }
        }
        return ergebnis;
    }();
    return t;
}

bool folgebyte(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Decodes the sequence at `p` (a lead byte of 0x80 or more); the bytes taken, 0 when malformed.
std::size_t dekodieren(const unsigned char *p, const unsigned char *ende, char32_t &c)
{
    const unsigned char b = p[0];
    const std::size_t rest = static_cast<std::size_t>(ende - p);
    if (b >= 0xC2 && b <= 0xDF && rest >= 2 && folgebyte(p[1])) {
        c = (char32_t(b & 0x1F) << 6) | (p[1] & 0x3F);
        return 2;
    }
    if (b >= 0xE0 && b <= 0xEF && rest >= 3 && folgebyte(p[1]) && folgebyte(p[2])) {
        c = (char32_t(b & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        return c >= 0x800 && (c < 0xD800 || c > 0xDFFF) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4 && rest >= 4 && folgebyte(p[1]) && folgebyte(p[2]) && folgebyte(p[3])) {
        c = (char32_t(b & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        return c >= 0x10000 && c <= 0x10FFFF ? 4 : 0;
    }
    return 0;
}

} // namespace

void alsUtf8(std::string_view roh, std::string &ziel)
{
    if (nurAscii(roh)) {
        ziel.append(roh);
        return;
    }
    // No branch per byte, as umlauts stand anywhere: each byte copies its four table bytes and
    // moves on by its length. Every byte becomes at most three; the copy's fourth byte is
    // overwritten by the next character or cut off at the end.
    const std::array<Utf8Folge, 256> &t = utf8Tabelle();
    const std::size_t alt = ziel.size();
    ziel.resize(alt + 3 * roh.size() + 1);
    char *aus = ziel.data() + alt;
    for (const char z : roh) {
        const Utf8Folge &f = t[static_cast<unsigned char>(z)];
        std::memcpy(aus, &f, sizeof f);
        aus += f.laenge;
    }
    ziel.resize(static_cast<std::size_t>(aus - ziel.data()));
}

Ergebnis ausUtf8(std::string_view utf8, std::string &ziel, char32_t &zeichen)
{
    // No character takes fewer bytes in Windows-1252 than in UTF-8.
    ziel.resize(utf8.size());
    std::size_t laenge = 0;
    const Ergebnis e = ausUtf8(utf8, ziel.data(), laenge, zeichen);
    if (e == Ergebnis::Gut)
        ziel.resize(laenge);
    return e;
}

Ergebnis ausUtf8(std::string_view utf8, char *ziel, std::size_t &laenge, char32_t &zeichen)
{
    // The ASCII text before the first other character in one piece.
    const std::size_t vorne = Bytesuche::ascii(utf8.data(), utf8.data() + utf8.size());
    std::memcpy(ziel, utf8.data(), vorne);
    char *aus = ziel + vorne;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data()) + vorne;
    const unsigned char *ende = reinterpret_cast<const unsigned char *>(utf8.data()) + utf8.size();
    while (p < ende) {
        // Most text is ASCII: eight bytes at a time, up to the first that is not. `aus` lags
        // behind `p`, so the eight bytes always fit.
        if (ende - p >= 8) {
            const std::uint64_t acht = Bytesuche::laden(reinterpret_cast<const char *>(p));
            std::memcpy(aus, p, 8);
            const std::uint64_t hoch = acht & Bytesuche::Hoch;
            const std::size_t ascii = hoch == 0 ? 8 : Bytesuche::erstes(hoch);
            aus += ascii;
            p += ascii;
            if (ascii > 0)
                continue;
        }
        if (*p < 0x80) {
            *aus++ = static_cast<char>(*p++);
            continue;
        }
        // U+00A0 to U+00FF (umlauts, ß, the signs) are the byte of their number.
        if ((*p == 0xC2 || *p == 0xC3) && ende - p >= 2 && folgebyte(p[1])) {
            const unsigned c = (unsigned(*p & 0x1F) << 6) | (p[1] & 0x3Fu);
            if (c >= 0xA0) {
                *aus++ = static_cast<char>(c);
                p += 2;
                continue;
            }
        }
        char32_t c = 0;
        const std::size_t n = dekodieren(p, ende, c);
        if (n == 0)
            return Ergebnis::KeinUtf8;
        p += n;
        unsigned char byte = 0;
        if (c > 0xFFFF || !Zeichensatz::byteFuer(static_cast<char16_t>(c), byte)) {
            zeichen = c;
            return Ergebnis::NichtDarstellbar;
        }
        *aus++ = static_cast<char>(byte);
    }
    laenge = static_cast<std::size_t>(aus - ziel);
    return Ergebnis::Gut;
}

bool nurAscii(std::string_view text)
{
    return Bytesuche::ascii(text.data(), text.data() + text.size()) == text.size();
}

bool gueltigesUtf8(std::string_view text)
{
    return QByteArrayView(text.data(), qsizetype(text.size())).isValidUtf8();
}

} // namespace Textumsetzung
