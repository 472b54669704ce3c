#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// An allocator for large tables that are read all over: blocks of 2 MiB and more are placed
// on 2 MiB boundaries and offered to the system for huge pages, so that look-ups spread over
// many megabytes do not each miss the address translation cache. Smaller blocks are ordinary.
template <typename T>
class GrosseSeitenAllokator {
public:
    using value_type = T;
    static constexpr std::size_t Seite = std::size_t{2} << 20;

    GrosseSeitenAllokator() = default;
    template <typename U>
    GrosseSeitenAllokator(const GrosseSeitenAllokator<U> &) noexcept
    {
    }

    T *allocate(std::size_t anzahl)
    {
        const std::size_t bytes = anzahl * sizeof(T);
        if (bytes < Seite)
            return static_cast<T *>(::operator new(bytes));
        const std::size_t gerundet = (bytes + Seite - 1) / Seite * Seite;
        void *block = std::aligned_alloc(Seite, gerundet);
        if (!block)
            throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        madvise(block, gerundet, MADV_HUGEPAGE); // only advice: without it, ordinary pages
#endif
        return static_cast<T *>(block);
    }

    void deallocate(T *block, std::size_t anzahl) noexcept
    {
        if (anzahl * sizeof(T) < Seite)
            ::operator delete(block);
        else
            std::free(block);
    }

    friend bool operator==(const GrosseSeitenAllokator &, const GrosseSeitenAllokator &) { return true; }
    friend bool operator!=(const GrosseSeitenAllokator &, const GrosseSeitenAllokator &) { return false; }
};
