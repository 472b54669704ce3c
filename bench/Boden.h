#pragma once

#include <QString>

#include <cstddef>

// The least any view rebuild has to do, as the yardstick of the others: read the whole file,
// decode the category and the name of every record to QString and sort the names in the
// list's order (German, case ignored), one collator comparison at a time.
namespace Boden {

struct Ergebnis {
    std::size_t namen;            // sorted
    std::size_t kategorieZeichen; // decoded, summed so that the work shows in the result
};

// Throws std::runtime_error when the file cannot be read.
Ergebnis messen(const QString &pfad);

} // namespace Boden
