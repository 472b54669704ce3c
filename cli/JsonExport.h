#pragma once

#include "store/TSatz.h"

#include <cstdint>
#include <string>

// A UTF-8 JSON array with one object per record, under the keys of the CSV header; "Index" is
// a number, the fields are strings.
namespace JsonExport {

void anfang(std::string &ziel);
// The object of record `index`; `erstes` for the first of the array.
void objekt(const TSatz &satz, std::uint64_t index, bool erstes, std::string &ziel);
void ende(std::string &ziel);

} // namespace JsonExport
