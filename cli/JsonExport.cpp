/*
 * Appends JSON text piece by piece to the caller's string, so anfang(), objekt() for each record
 * and ende() must be called in that order, with the fields' bytes escaped and converted by
 * zeichenkette().
 */
#include "cli/JsonExport.h"

#include "cli/Satzfelder.h"
#include "cli/Textumsetzung.h"

#include <charconv>

namespace JsonExport {
namespace {

void zeichenkette(std::string_view roh, std::string &ziel)
{
    static const char hex[] = "0123456789abcdef";
    ziel.push_back('"');
    std::size_t anfang = 0;
    for (std::size_t i = 0; i < roh.size(); ++i) {
        const auto c = static_cast<unsigned char>(roh[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // The stretch before the special character is converted in one call; the character itself
        // is left out and replaced by its escape.
        Textumsetzung::alsUtf8(roh.substr(anfang, i - anfang), ziel);
        anfang = i + 1;
        switch (c) {
        case '"': ziel.append("\\\""); break;
        case '\\': ziel.append("\\\\"); break;
        case '\n': ziel.append("\\n"); break;
        case '\r': ziel.append("\\r"); break;
        case '\t': ziel.append("\\t"); break;
        default:
            ziel.append("\\u00");
            ziel.push_back(hex[c >> 4]);
            ziel.push_back(hex[c & 15]);
        }
    }
    Textumsetzung::alsUtf8(roh.substr(anfang), ziel);
    ziel.push_back('"');
}

} // namespace

void anfang(std::string &ziel)
{
    ziel.append("[");
}

void objekt(const TSatz &satz, std::uint64_t index, bool erstes, std::string &ziel)
{
    // The comma comes before an object, so nobody needs to know which one is the last.
    ziel.append(erstes ? "\n{\"" : ",\n{\"");
    ziel.append(Satzfelder::IndexName);
    ziel.append("\":");
    char zahl[24];
    ziel.append(zahl, static_cast<std::size_t>(std::to_chars(zahl, zahl + sizeof zahl, index).ptr - zahl));
    for (std::size_t f = 0; f < Satzfelder::Anzahl; ++f) {
        ziel.append(",\"");
        ziel.append(Satzfelder::Namen[f]);
        ziel.append("\":");
        zeichenkette(Satzfelder::bytes(satz, f), ziel);
    }
    ziel.push_back('}');
}

void ende(std::string &ziel)
{
    ziel.append("\n]\n");
}

} // namespace JsonExport
