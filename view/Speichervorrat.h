#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// The large blocks of memory the view's rebuilds use, kept for the next rebuild instead of
// being given back to the kernel: a rebuild of the same catalogue then writes into pages it
// has written before, and the kernel neither maps nor zeroes a fresh page. Each block is mapped
// on its own, aligned to 2 MiB, its whole 2 MiB pieces offered for transparent huge pages.
// A block given back waits here until a later request fits it or a piece of it; what a rebuild
// did not take is unmapped at its end, and everything kept when a much smaller catalogue is
// read. The window lets go of the view a rebuild replaces before the rebuild begins, so that
// its memory serves the new one.
// One pool per window: it lives as long as the last view that holds memory from it.
class Speichervorrat {
public:
    static constexpr std::size_t Seite = std::size_t{2} << 20; // a huge page

    Speichervorrat() = default;
    Speichervorrat(const Speichervorrat &) = delete;
    Speichervorrat &operator=(const Speichervorrat &) = delete;
    ~Speichervorrat();

    // A block of at least `bytes`, aligned to Seite: a kept one if one fits closely, else the
    // front of a larger kept one, else a kept one up to twice the size, else a new mapping with
    // some room to spare for a grown catalogue, into whose front the pages of the largest kept
    // block of more than half its size move.
    void *nehmen(std::size_t bytes);
    // `p`, from nehmen(bytes), is kept for a later request, joined with the kept blocks it
    // borders on.
    void zurueckgeben(void *p, std::size_t bytes) noexcept;

    // A rebuild begins; it reads a catalogue of `dateiBytes`: when that is much smaller than
    // the last one, every kept block is unmapped.
    void neuerAufbau();
    void dateiGroesse(std::uint64_t dateiBytes);
    // The rebuild has ended: the kept blocks it did not take are unmapped.
    void aufbauBeendet();

    // Bytes mapped in all, taken or kept, and of those the kept ones.
    std::size_t abgebildet() const;
    std::size_t vorraetig() const;

    // Without a pool: a mapping of its own for `bytes`, and its end.
    static void *abbilden(std::size_t bytes);
    static void freigeben(void *p, std::size_t bytes) noexcept;

private:
    struct Block {
        void *anfang;
        std::size_t groesse;  // as mapped
        std::uint64_t aufbau; // the rebuild that last took it
    };
    std::size_t passender(std::size_t mindestens, std::size_t hoechstens) const;
    Block abteilen(std::size_t stelle, std::size_t bytes);
    void zusammenlegen(std::size_t stelle) noexcept;
    void loslassen(std::size_t stelle) noexcept;

    mutable std::mutex m_sperre;
    std::vector<Block> m_frei;     // kept, not taken
    std::vector<Block> m_genommen; // taken, to find a block's size as mapped
    std::uint64_t m_aufbau = 0;
    std::uint64_t m_dateiBytes = 0;
    std::size_t m_abgebildet = 0;
};
