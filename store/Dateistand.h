#pragma once

#include <cstdint>

// Which file a path led to, and how it stood: the identity (device and inode) names the file
// itself, whatever path or link leads to it; size and modification time change with every
// write. A view keeps the stand of the file it was built from, so that a command can tell
// whether the catalogue is still the one it shows.
struct Dateistand {
    std::uint64_t geraet = 0;
    std::uint64_t knoten = 0;
    std::int64_t groesse = 0;
    std::int64_t geaendertNs = 0; // modification time in nanoseconds since the epoch

    bool gleicheDatei(const Dateistand &andere) const { return geraet == andere.geraet && knoten == andere.knoten; }
    bool operator==(const Dateistand &andere) const
    {
        return gleicheDatei(andere) && groesse == andere.groesse && geaendertNs == andere.geaendertNs;
    }
    bool operator!=(const Dateistand &andere) const { return !(*this == andere); }
};
