#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

// What the machine needs at the least, as the yardstick of the measurements, in plain C++ on
// the file in the page cache: for a rebuild, read the file in blocks of 1 MiB, touch every
// live record's category and name bytes and sort one 32-bit rank per live record; for the
// search, one pass over every byte of every live record through a case-fold table.
namespace Grenze {

struct Ergebnis {
    std::size_t saetze;  // live records seen
    std::uint64_t summe; // of what was touched, so that the work shows in the result
};

// Both throw std::runtime_error when the file cannot be read.
Ergebnis aufbau(const QString &pfad);
Ergebnis suche(const QString &pfad, const std::string &muster);

} // namespace Grenze
