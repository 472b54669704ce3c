#pragma once

#include "store/TSatz.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The eight fields of a record by number, in file order, under the names the exchange formats
// use for them ("Index" is the record's position and no field).
namespace Satzfelder {

enum Feld : std::size_t { Kategorie, ProgrammName, Beschreibung, Betriebssystem, Version, Quelle, Preis, Datum };
inline constexpr std::size_t Anzahl = 8;

inline constexpr std::array<std::string_view, Anzahl> Namen
    = {"Kategorie", "ProgrammName", "Beschreibung", "Betriebssystem", "Version", "Quelle", "Preis", "Datum"};
inline constexpr std::string_view IndexName = "Index";

std::string_view bytes(const TSatz &satz, std::size_t feld);
// The length byte as it stands, also beyond the capacity.
std::uint8_t laengenbyte(const TSatz &satz, std::size_t feld);
inline constexpr std::array<std::size_t, Anzahl> Kapazitaet
    = {decltype(TSatz::Kategorie)::Kapazitaet,    decltype(TSatz::ProgrammName)::Kapazitaet,
       decltype(TSatz::Beschreibung)::Kapazitaet, decltype(TSatz::Betriebssystem)::Kapazitaet,
       decltype(TSatz::Version)::Kapazitaet,      decltype(TSatz::Quelle)::Kapazitaet,
       decltype(TSatz::Preis)::Kapazitaet,        decltype(TSatz::Datum)::Kapazitaet};
// `roh` must fit the field's capacity.
void setzen(TSatz &satz, std::size_t feld, std::string_view roh);

} // namespace Satzfelder
