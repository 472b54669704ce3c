/*
 * Reaches a record's fields by number through one switch, which passes the chosen member to a
 * callback and serves reading and writing alike, as `Satz` is deduced const or not.
 */
#include "cli/Satzfelder.h"

namespace Satzfelder {
namespace {

// Calls `f` with the field's KurzText, whatever its capacity.
template <typename Satz, typename F>
decltype(auto) mitFeld(Satz &satz, std::size_t feld, F &&f)
{
    // `f` must return the same type for every field, since decltype(auto) allows just one.
    switch (feld) {
    case Kategorie: return f(satz.Kategorie);
    case ProgrammName: return f(satz.ProgrammName);
    case Beschreibung: return f(satz.Beschreibung);
    case Betriebssystem: return f(satz.Betriebssystem);
    case Version: return f(satz.Version);
    case Quelle: return f(satz.Quelle);
    case Preis: return f(satz.Preis);
    // Numbers beyond Datum land here too.
    default: return f(satz.Datum);
    }
}

} // namespace

std::string_view bytes(const TSatz &satz, std::size_t feld)
{
    return mitFeld(satz, feld, [](const auto &text) { return text.bytes(); });
}

std::uint8_t laengenbyte(const TSatz &satz, std::size_t feld)
{
    return mitFeld(satz, feld, [](const auto &text) { return text.Laenge; });
}

void setzen(TSatz &satz, std::size_t feld, std::string_view roh)
{
    mitFeld(satz, feld, [roh](auto &text) { text.setzenBytes(roh); });
}

} // namespace Satzfelder
