#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Searching text many bytes at a time: looking at short fields byte by byte is most of what reading
// or writing a row costs. Eight bytes in one 64-bit word anywhere, sixteen in one vector
// register where the processor has SSE2.
namespace Bytesuche {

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

// How many bytes from `p` on come before the first that is `a`, `b` or `c` (all of them up to
// `ende` when none is).
inline std::size_t bisEinemVon(const char *p, const char *ende, char a, char b, char c)
{
    const char *q = p;
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b), vc = _mm_set1_epi8(c);
    for (; ende - q >= 16; q += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
        const __m128i t
            = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)), _mm_cmpeq_epi8(v, vc));
        if (const int maske = _mm_movemask_epi8(t))
            return static_cast<std::size_t>(q - p)
                   + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(maske)));
    }
#endif
    for (; ende - q >= 8; q += 8) {
        const std::uint64_t w = laden(q);
        const auto ua = static_cast<unsigned char>(a), ub = static_cast<unsigned char>(b),
                   uc = static_cast<unsigned char>(c);
        if (const std::uint64_t treffer = gleich(w, ua) | gleich(w, ub) | gleich(w, uc))
            return static_cast<std::size_t>(q - p) + erstes(treffer);
    }
    while (q < ende && *q != a && *q != b && *q != c)
        ++q;
    return static_cast<std::size_t>(q - p);
}

// How many bytes from `p` on are ASCII (all of them up to `ende` when every one is).
inline std::size_t ascii(const char *p, const char *ende)
{
    const char *q = p;
#if defined(__SSE2__)
    for (; ende - q >= 16; q += 16)
        if (const int maske = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(q))))
            return static_cast<std::size_t>(q - p)
                   + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(maske)));
#endif
    for (; ende - q >= 8; q += 8)
        if (const std::uint64_t hoch = laden(q) & Hoch)
            return static_cast<std::size_t>(q - p) + erstes(hoch);
    while (q < ende && static_cast<unsigned char>(*q) < 0x80)
        ++q;
    return static_cast<std::size_t>(q - p);
}

// How many bytes from `p` up to `ende` are `b`.
inline std::size_t anzahl(const char *p, const char *ende, char b)
{
    std::size_t n = 0;
    const char *q = p;
#if defined(__SSE2__)
    const __m128i vb = _mm_set1_epi8(b);
    for (; ende - q >= 16; q += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
        n += static_cast<std::size_t>(
            __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, vb)))));
    }
#endif
    for (; q < ende; ++q)
        n += *q == b;
    return n;
}

} // namespace Bytesuche
