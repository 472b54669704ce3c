#include "view/Speichervorrat.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include <sys/mman.h>

namespace {

constexpr std::size_t Kachel = 4096;

std::size_t aufgerundet(std::size_t bytes, std::size_t einheit)
{
    return (bytes + einheit - 1) / einheit * einheit;
}

std::size_t aufKacheln(std::size_t bytes)
{
    return aufgerundet(bytes, Kachel);
}

std::size_t aufSeiten(std::size_t bytes)
{
    return aufgerundet(bytes, Speichervorrat::Seite);
}

// A new block has an eighth more room than asked for: the next rebuild of a catalogue grown a
// little since still fits it. Room never written to costs no memory.
std::size_t mitSpielraum(std::size_t bytes)
{
    return aufKacheln(bytes + bytes / 8);
}

} // namespace

Speichervorrat::~Speichervorrat()
{
    for (const Block &b : m_frei)
        freigeben(b.anfang, b.groesse);
    // A block still taken belongs to a container that outlives its pool: a fault of the
    // caller's, left mapped rather than pulled away under it.
}

void *Speichervorrat::abbilden(std::size_t bytes)
{
    // Mapped apart from the heap, so that freeing gives the pages back at once; only whole
    // huge pages are offered, the rest stays in small pages and costs no room.
    const std::size_t gerundet = aufKacheln(bytes);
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
    ::madvise(ausgerichtet, gerundet / Seite * Seite, MADV_HUGEPAGE);
    return ausgerichtet;
}

void Speichervorrat::freigeben(void *p, std::size_t bytes) noexcept
{
    ::munmap(p, aufKacheln(bytes));
}

// The smallest kept block of `mindestens` up to `hoechstens` bytes; m_frei.size() if none.
std::size_t Speichervorrat::passender(std::size_t mindestens, std::size_t hoechstens) const
{
    std::size_t beste = m_frei.size();
    for (std::size_t i = 0; i < m_frei.size(); ++i) {
        const std::size_t g = m_frei[i].groesse;
        if (g >= mindestens && g <= hoechstens && (beste == m_frei.size() || g < m_frei[beste].groesse))
            beste = i;
    }
    return beste;
}

// The front of kept block `stelle`, whole huge pages for `bytes`; the rest stays kept, aligned
// as before. The pages a rebuild wrote serve its later arrays instead of lying beside fresh
// ones, and the pieces join again as they come back (see zusammenlegen).
Speichervorrat::Block Speichervorrat::abteilen(std::size_t stelle, std::size_t bytes)
{
    Block &rest = m_frei[stelle];
    const std::size_t stueck = aufSeiten(bytes);
    const Block vorn{rest.anfang, stueck, rest.aufbau};
    rest.anfang = static_cast<char *>(rest.anfang) + stueck;
    rest.groesse -= stueck;
    return vorn;
}

// Joins kept block `stelle` with the kept blocks right before and behind it: pieces of one
// block become that block again, so that the next rebuild finds it whole. Neighbours from two
// mappings join as well: the range is mapped throughout, and unmapping it works across them
// (moving it with mremap does not, and is then left undone, as any failed move is).
void Speichervorrat::zusammenlegen(std::size_t stelle) noexcept
{
    for (std::size_t i = 0; i < m_frei.size();) {
        Block &b = m_frei[stelle];
        const Block &n = m_frei[i];
        const bool davor = static_cast<char *>(n.anfang) + n.groesse == b.anfang;
        const bool dahinter = static_cast<char *>(b.anfang) + b.groesse == n.anfang;
        if (i == stelle || (!davor && !dahinter)) {
            ++i;
            continue;
        }
        if (davor)
            b.anfang = n.anfang;
        b.groesse += n.groesse;
        b.aufbau = std::max(b.aufbau, n.aufbau);
        m_frei[i] = m_frei.back();
        if (stelle == m_frei.size() - 1)
            stelle = i;
        m_frei.pop_back();
        i = 0;
    }
}

void *Speichervorrat::nehmen(std::size_t bytes)
{
    const std::lock_guard<std::mutex> sperre(m_sperre);
    m_genommen.reserve(m_genommen.size() + 1);
    // A kept block that fits closely (its room to spare, or a huge page); else the front of a
    // larger one, so that a small request leaves the rest to the next; else one up to twice the
    // size, whole, the rest then unused.
    const std::size_t keiner = m_frei.size();
    std::size_t ganz = passender(bytes, std::max(aufSeiten(bytes), bytes + bytes / 4));
    std::size_t teil = keiner;
    if (ganz == keiner) {
        teil = passender(aufSeiten(bytes) + Seite, SIZE_MAX); // room for a huge page beyond
        if (teil == keiner)
            ganz = passender(bytes, 2 * bytes);
    }
    Block block{};
    if (teil < keiner) {
        block = abteilen(teil, bytes);
    } else if (ganz < keiner) {
        block = m_frei[ganz];
        m_frei.erase(m_frei.begin() + static_cast<std::ptrdiff_t>(ganz));
    } else {
        const std::size_t groesse = mitSpielraum(bytes);
        block = {abbilden(groesse), groesse, 0};
        m_abgebildet += groesse;
        // A catalogue grown beyond the room kept for it: the largest kept block of at least
        // half the size moves its pages to the front of the new one, so that only the part
        // beyond it costs fresh pages, and its room is not held beside the new block.
        std::size_t kleiner = m_frei.size();
        for (std::size_t i = 0; i < m_frei.size(); ++i) {
            const std::size_t g = m_frei[i].groesse;
            if (g < bytes && g >= bytes / 2 && (kleiner == m_frei.size() || g > m_frei[kleiner].groesse))
                kleiner = i;
        }
        if (kleiner < m_frei.size()) {
            const Block alt = m_frei[kleiner];
            if (::mremap(alt.anfang, alt.groesse, alt.groesse, MREMAP_MAYMOVE | MREMAP_FIXED, block.anfang)
                != MAP_FAILED) {
                m_abgebildet -= alt.groesse;
                m_frei[kleiner] = m_frei.back();
                m_frei.pop_back();
            }
        }
    }
    block.aufbau = m_aufbau;
    m_genommen.push_back(block);
    return block.anfang;
}

void Speichervorrat::zurueckgeben(void *p, std::size_t bytes) noexcept
{
    const std::lock_guard<std::mutex> sperre(m_sperre);
    const auto ort = std::find_if(m_genommen.begin(), m_genommen.end(), [p](const Block &b) { return b.anfang == p; });
    if (ort == m_genommen.end()) {
        freigeben(p, bytes); // not from here: cannot be, but never kept blindly
        return;
    }
    const Block block = *ort;
    *ort = m_genommen.back();
    m_genommen.pop_back();
    try {
        m_frei.push_back(block);
    } catch (...) {
        m_abgebildet -= block.groesse;
        freigeben(block.anfang, block.groesse);
        return;
    }
    zusammenlegen(m_frei.size() - 1);
}

void Speichervorrat::loslassen(std::size_t stelle) noexcept
{
    m_abgebildet -= m_frei[stelle].groesse;
    freigeben(m_frei[stelle].anfang, m_frei[stelle].groesse);
    m_frei[stelle] = m_frei.back();
    m_frei.pop_back();
}

void Speichervorrat::neuerAufbau()
{
    const std::lock_guard<std::mutex> sperre(m_sperre);
    ++m_aufbau;
}

void Speichervorrat::dateiGroesse(std::uint64_t dateiBytes)
{
    const std::lock_guard<std::mutex> sperre(m_sperre);
    if (dateiBytes < m_dateiBytes / 4)
        while (!m_frei.empty())
            loslassen(m_frei.size() - 1);
    m_dateiBytes = dateiBytes;
}

void Speichervorrat::aufbauBeendet()
{
    const std::lock_guard<std::mutex> sperre(m_sperre);
    for (std::size_t i = m_frei.size(); i-- > 0;)
        if (m_frei[i].aufbau != m_aufbau)
            loslassen(i);
}

std::size_t Speichervorrat::abgebildet() const
{
    const std::lock_guard<std::mutex> sperre(m_sperre);
    return m_abgebildet;
}

std::size_t Speichervorrat::vorraetig() const
{
    const std::lock_guard<std::mutex> sperre(m_sperre);
    std::size_t summe = 0;
    for (const Block &b : m_frei)
        summe += b.groesse;
    return summe;
}
