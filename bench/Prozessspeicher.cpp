/*
 * Picks the VmHWM line out of /proc/self/status; stoull skips the blanks and stops at the unit.
 */
#include "bench/Prozessspeicher.h"

#include <fstream>
#include <string>

namespace Prozessspeicher {

std::uint64_t spitzeKiB()
{
    std::ifstream status("/proc/self/status");
    std::string zeile;
    while (std::getline(status, zeile))
        if (zeile.rfind("VmHWM:", 0) == 0)
            return std::stoull(zeile.substr(6));
    return 0;
}

} // namespace Prozessspeicher
