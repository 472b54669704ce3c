#pragma once

#include "store/Arbeitsfaden.h"
#include "store/Ausschreibfenster.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// Writes blocks of bytes to a file on a thread of its own, one block at a time, while the
// caller fills the next: appending many records then costs the longer of filling and writing
// instead of both. What it wrote goes to the disk window by window and leaves the page cache
// behind it (Ausschreibfenster), and is made durable every few dozen megabytes on a second
// thread while writing goes on, so that the flush at the end has little left to wait for (a
// flush costs about the same per megabyte whenever it comes). Writes and flushes go through the
// file system seam.
class Blockschreiber {
public:
    static constexpr std::int64_t Sicherungsschritt = std::int64_t(64) << 20;

    // Writes at the file position of `fd`, which is `position`; a flush every `sicherung` bytes,
    // written out in windows of `fenster` bytes.
    Blockschreiber(int fd, std::int64_t position, std::int64_t sicherung = Sicherungsschritt,
                   std::int64_t fenster = Ausschreibfenster::Groesse);
    // Waits for the block in hand and the flush under way, then ends the threads (the members'
    // destructors, the writer's first).
    ~Blockschreiber() = default;
    Blockschreiber(const Blockschreiber &) = delete;
    Blockschreiber &operator=(const Blockschreiber &) = delete;

    // Hands over `bytes` at `daten`, which stay untouched until warten() has returned.
    void schreiben(const void *daten, std::size_t bytes);
    // Waits until the block handed over last is in the file: 0, or the seam's failure
    // (-errno, or Dateisystem::KeinPlatz) of a write or flush so far.
    int warten();
    // Waits besides for the flush under way: 0 when every write and flush succeeded.
    int abschliessen();

private:
    void blockSchreiben();
    void sichern();
    void fehlerMerken(int rc);

    const int m_fd;
    const std::int64_t m_sicherungsschritt;
    // The writing thread's, besides the block handed over, which schreiben() sets out.
    std::int64_t m_position;     // of the next block
    std::int64_t m_gesichert;    // up to here a flush was asked for
    Ausschreibfenster m_fenster; // the writing thread's
    const void *m_daten = nullptr;
    std::size_t m_bytes = 0;
    std::atomic<int> m_fehler{0}; // the first failure of a write or flush
    // The flush first: the writer hands it flushes until the writer has ended.
    Arbeitsfaden m_sicherer;
    Arbeitsfaden m_schreiber;
};
