#pragma once

#include "store/Ausschreibfenster.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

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
    // Waits for the block in hand and the flush under way, then ends the threads.
    ~Blockschreiber();
    Blockschreiber(const Blockschreiber &) = delete;
    Blockschreiber &operator=(const Blockschreiber &) = delete;

    // Hands over `bytes` at `daten`, which stay untouched until warten() has returned.
    void schreiben(const void *daten, std::size_t bytes);
    // Waits until the block handed over last is in the file: 0, or the seam's failure
    // (-errno, or Dateisystem::KeinPlatz) of a write, write-out or flush so far.
    int warten();
    // Waits besides for the flush under way: 0 when every write and flush succeeded.
    int abschliessen();

private:
    void laufen();
    void sichern();

    const int m_fd;
    const std::int64_t m_sicherungsschritt;
    std::int64_t m_position;  // of the next block
    std::int64_t m_gesichert; // up to here a flush was asked for
    Ausschreibfenster m_fenster;
    std::mutex m_sperre;
    std::condition_variable m_signal;
    const void *m_daten = nullptr;
    std::size_t m_bytes = 0;
    bool m_auftrag = false;   // a block is handed over and not yet written
    bool m_sicherung = false; // a flush is asked for and not yet done
    bool m_ende = false;
    int m_fehler = 0;
    std::thread m_faden; // last: start once the rest stands
    std::thread m_sicherer;
};
