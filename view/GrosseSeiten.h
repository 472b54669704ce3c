#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define TLM_GROSSE_SEITEN 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TLM_GROSSE_SEITEN 0
#endif
#endif
#ifndef TLM_GROSSE_SEITEN
#define TLM_GROSSE_SEITEN 1
#endif

// An allocator for large arrays: from 2 MiB on, the room is mapped on its own, aligned to 2 MiB,
// and its whole 2 MiB pieces offered to the kernel for transparent huge pages, so that filling
// it costs a few page faults instead of one per 4 KiB, and looking up at random places fewer TLB
// misses; freeing unmaps it. Only for arrays filled from their start: a huge page is taken as
// soon as one byte of it is touched, so a reserve used in part costs at most one more.
// Under AddressSanitizer everything comes from the heap, where it is checked.
template <typename T>
class GrosseSeiten {
public:
    using value_type = T;

    GrosseSeiten() = default;
    template <typename U>
    GrosseSeiten(const GrosseSeiten<U> &) noexcept
    {
    }

    T *allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < Ab)
            return static_cast<T *>(::operator new(bytes));
        // Mapped apart from the heap, so that freeing gives the pages back at once; only whole
        // huge pages are offered, the rest stays in small pages and costs no room.
        const std::size_t gerundet = runden(bytes);
        void *p = ::mmap(nullptr, gerundet + Seite, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        // The address is moved by pointer arithmetic on the mapping, never made from an integer,
        // so that the compiler still knows where the pointer comes from.
        const std::size_t vorn = (Seite - reinterpret_cast<std::uintptr_t>(p) % Seite) % Seite;
        char *const ausgerichtet = static_cast<char *>(p) + vorn;
        if (vorn > 0)
            ::munmap(p, vorn);
        if (const std::size_t hinten = Seite - vorn; hinten > 0)
            ::munmap(ausgerichtet + gerundet, hinten);
        ::madvise(ausgerichtet, bytes / Seite * Seite, MADV_HUGEPAGE);
        return reinterpret_cast<T *>(ausgerichtet);
    }

    void deallocate(T *p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < Ab)
            ::operator delete(p);
        else
            ::munmap(p, runden(bytes));
    }

    template <typename U>
    bool operator==(const GrosseSeiten<U> &) const noexcept
    {
        return true;
    }
    template <typename U>
    bool operator!=(const GrosseSeiten<U> &) const noexcept
    {
        return false;
    }

private:
    static std::size_t runden(std::size_t bytes) { return (bytes + Kachel - 1) / Kachel * Kachel; }

    static constexpr std::size_t Kachel = 4096;
    static constexpr std::size_t Seite = std::size_t{2} << 20;
    static constexpr std::size_t Ab = TLM_GROSSE_SEITEN ? Seite : SIZE_MAX;
};
