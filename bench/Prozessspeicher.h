#pragma once

#include <cstdint>

// What the kernel says about this process's memory.
namespace Prozessspeicher {

// The highest resident set size so far (VmHWM), in KiB; 0 when it cannot be read.
std::uint64_t spitzeKiB();

} // namespace Prozessspeicher
