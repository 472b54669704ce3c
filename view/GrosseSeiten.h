#pragma once

#include "view/Speichervorrat.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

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
// misses. With a Speichervorrat the room comes from it and goes back to it, to be used again by
// the next rebuild; without one, freeing unmaps it. Only for arrays filled from their start: a
// huge page is taken as soon as one byte of it is touched, so a reserve used in part costs at
// most one more. Under AddressSanitizer everything comes from the heap, where it is checked.
// The pool travels with the container's contents when they are moved or swapped.
template <typename T>
class GrosseSeiten {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    GrosseSeiten() = default;
    explicit GrosseSeiten(Speichervorrat *vorrat) noexcept : m_vorrat(vorrat) {}
    template <typename U>
    GrosseSeiten(const GrosseSeiten<U> &andere) noexcept : m_vorrat(andere.vorrat())
    {
    }

    T *allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < Ab)
            return static_cast<T *>(::operator new(bytes));
        return static_cast<T *>(m_vorrat ? m_vorrat->nehmen(bytes) : Speichervorrat::abbilden(bytes));
    }

    void deallocate(T *p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < Ab)
            ::operator delete(p);
        else if (m_vorrat)
            m_vorrat->zurueckgeben(p, bytes);
        else
            Speichervorrat::freigeben(p, bytes);
    }

    Speichervorrat *vorrat() const noexcept { return m_vorrat; }

    template <typename U>
    bool operator==(const GrosseSeiten<U> &andere) const noexcept
    {
        return m_vorrat == andere.vorrat();
    }
    template <typename U>
    bool operator!=(const GrosseSeiten<U> &andere) const noexcept
    {
        return m_vorrat != andere.vorrat();
    }

private:
    static constexpr std::size_t Ab = TLM_GROSSE_SEITEN ? Speichervorrat::Seite : SIZE_MAX;

    Speichervorrat *m_vorrat = nullptr;
};

// A vector whose room, when large, comes from a Speichervorrat.
template <typename T>
using GrossesFeld = std::vector<T, GrosseSeiten<T>>;
