#pragma once

#include <cstdint>
#include <cstring>

// Eight bytes of text at a time, in one 64-bit word: looking at short fields byte by byte is
// most of what reading or writing a row costs.
namespace Achtbytes {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the lowest match is the first byte only in little endian");

inline constexpr std::uint64_t Einsen = 0x0101010101010101ull;
inline constexpr std::uint64_t Hoch = 0x8080808080808080ull;

inline std::uint64_t laden(const char *p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The high bit of every byte of `w` that equals `b`: exact up to the lowest one, and none when
// no byte does.
inline std::uint64_t gleich(std::uint64_t w, unsigned char b)
{
    const std::uint64_t x = w ^ (Einsen * b);
    return (x - Einsen) & ~x & Hoch;
}

// The position of the first byte a mask from gleich() marks.
inline std::size_t erstes(std::uint64_t treffer)
{
    return static_cast<std::size_t>(__builtin_ctzll(treffer)) / 8;
}

} // namespace Achtbytes
