#include "store/Zeichensatz.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <cstdint>
#include <vector>

namespace Zeichensatz {
namespace {

// One table of 256 characters, filled once from Qt's decoder: names and fields are decoded
// in bulk while a view is built, and a table lookup is far cheaper than a decoder run.
const std::array<QChar, 256> &tabelle()
{
    static const std::array<QChar, 256> t = [] {
        std::array<QChar, 256> ergebnis{};
        QStringDecoder decoder("windows-1252");
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const QString s = decoder.decode(QByteArrayView(&c, 1));
            // Bytes that the code page leaves undefined keep their Latin-1 meaning, so that
            // such a byte survives reading and writing unchanged.
            ergebnis[b] = (s.size() == 1 && s[0] != QChar::ReplacementCharacter) ? s[0] : QChar(b);
        }
        return ergebnis;
    }();
    return t;
}

// Reverse of the table for the bytes that the encoder does not map back (the undefined ones).
bool undefiniertesByte(QChar c)
{
    const ushort u = c.unicode();
    return u >= 0x80 && u <= 0x9f && tabelle()[u] == c;
}

// Every UTF-16 unit to its byte, or -1: the reverse of the table.
const std::vector<std::int16_t> &rueckwaerts()
{
    static const std::vector<std::int16_t> r = [] {
        std::vector<std::int16_t> ergebnis(0x10000, -1);
        for (int b = 0; b < 256; ++b)
            ergebnis[tabelle()[b].unicode()] = static_cast<std::int16_t>(b);
        return ergebnis;
    }();
    return r;
}

} // namespace

bool byteFuer(char16_t zeichen, unsigned char &byte)
{
    const std::int16_t b = rueckwaerts()[zeichen];
    byte = static_cast<unsigned char>(b);
    return b >= 0;
}

bool undefiniert(unsigned char byte)
{
    return undefiniertesByte(QChar(byte));
}

QChar zeichen(unsigned char byte)
{
    return tabelle()[byte];
}

void dekodierenNach(std::string_view roh, QChar *ziel)
{
    const std::array<QChar, 256> &t = tabelle();
    for (const char c : roh)
        *ziel++ = t[static_cast<unsigned char>(c)];
}

QString dekodieren(std::string_view roh)
{
    QString text(static_cast<qsizetype>(roh.size()), Qt::Uninitialized);
    dekodierenNach(roh, text.data());
    return text;
}

std::string kodieren(const QString &text)
{
    std::string roh;
    roh.reserve(static_cast<std::size_t>(text.size()));
    QStringEncoder encoder("windows-1252");
    for (const QChar c : text) {
        if (undefiniertesByte(c)) {
            roh.push_back(static_cast<char>(c.unicode()));
            continue;
        }
        const QByteArray b = encoder.encode(QStringView(&c, 1));
        if (encoder.hasError() || b.size() != 1) {
            encoder.resetState();
            roh.push_back('?');
        } else {
            roh.push_back(b[0]);
        }
    }
    return roh;
}

bool speicherbar(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    for (const QChar c : text) {
        if (undefiniertesByte(c))
            continue;
        const QByteArray b = encoder.encode(QStringView(&c, 1));
        if (encoder.hasError() || b.size() != 1)
            return false;
    }
    return true;
}

} // namespace Zeichensatz
