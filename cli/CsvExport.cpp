/*
 * Appends the header and the rows to a string the caller owns and never clears it, so rows can
 * gather there. zeile() writes the index and then passes the raw bytes of each field to feld(),
 * which settles apostrophe and quotes before the text is turned into UTF-8. Both kopf() and
 * zeile() take the fields in the order of Satzfelder, which keeps names and values in the same
 * columns.
 */
#include "cli/CsvExport.h"

#include "cli/Bytesuche.h"
#include "cli/Formelschutz.h"
#include "cli/Satzfelder.h"
#include "cli/Textumsetzung.h"

#include <charconv>

namespace CsvExport {
namespace {

bool besonders(char c)
{
    return c == ';' || c == '"' || c == '\r' || c == '\n';
}

bool mussInAnfuehrung(std::string_view roh)
{
    using namespace Bytesuche;
    const char *p = roh.data();
    const char *ende = p + roh.size();
    for (; ende - p >= 8; p += 8) {
        const std::uint64_t w = laden(p);
        // Only whether there is a match counts here, not where, so the masks can simply be joined.
        if (gleich(w, ';') | gleich(w, '"') | gleich(w, '\r') | gleich(w, '\n'))
            return true;
    }
    for (; p < ende; ++p)
        if (besonders(*p))
            return true;
    return false;
}

void feld(std::string_view roh, bool geschuetzt, std::string &ziel)
{
    const bool apostroph = geschuetzt && Formelschutz::schuetzen(roh);
    if (!mussInAnfuehrung(roh)) {
        if (apostroph)
            ziel.push_back('\'');
        Textumsetzung::alsUtf8(roh, ziel);
        return;
    }
    ziel.push_back('"');
    if (apostroph)
        ziel.push_back('\'');
    // Each piece between quotes is converted by itself: a"b becomes "a""b". After the last quote q
    // is npos, and substr() takes the rest.
    for (std::size_t anfang = 0;;) {
        const std::size_t q = roh.find('"', anfang);
        Textumsetzung::alsUtf8(roh.substr(anfang, q - anfang), ziel);
        if (q == std::string_view::npos)
            break;
        ziel.append("\"\"");
        anfang = q + 1;
    }
    ziel.push_back('"');
}

} // namespace

void kopf(std::string &ziel)
{
    ziel.append("\xEF\xBB\xBF");
    ziel.append(Satzfelder::IndexName);
    for (const std::string_view name : Satzfelder::Namen) {
        ziel.push_back(';');
        ziel.append(name);
    }
    ziel.append("\r\n");
}

void zeile(const TSatz &satz, std::uint64_t index, std::string &ziel, bool roh)
{
    // The largest 64-bit number has 20 digits, so to_chars always finds room.
    char zahl[24];
    ziel.append(zahl, static_cast<std::size_t>(std::to_chars(zahl, zahl + sizeof zahl, index).ptr - zahl));
    for (std::size_t f = 0; f < Satzfelder::Anzahl; ++f) {
        ziel.push_back(';');
        feld(Satzfelder::bytes(satz, f), !roh, ziel);
    }
    ziel.append("\r\n");
}

} // namespace CsvExport
