#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

// Writes blocks of bytes to a file on a thread of its own, one block at a time, while the
// caller fills the next: appending many records then costs the longer of filling and writing
// instead of both. What it wrote is started on its way to the disk every few megabytes, so
// that the flush at the end has little left to wait for. Writes go through the file system
// seam.
class Blockschreiber {
public:
    // Writes at the file position of `fd`, which is `position`.
    Blockschreiber(int fd, std::int64_t position);
    // Waits for the block in hand, then ends the thread.
    ~Blockschreiber();
    Blockschreiber(const Blockschreiber &) = delete;
    Blockschreiber &operator=(const Blockschreiber &) = delete;

    // Hands over `bytes` at `daten`, which stay untouched until warten() has returned.
    void schreiben(const void *daten, std::size_t bytes);
    // Waits until the block handed over last is in the file: 0, or the seam's failure
    // (-errno, or Dateisystem::KeinPlatz) of this block or an earlier one.
    int warten();

private:
    void laufen();
    void ausschreiben(std::int64_t bis);

    static constexpr std::int64_t Ausschreibschritt = 8 << 20;
    const int m_fd;
    std::int64_t m_position;       // of the next block
    std::int64_t m_ausgeschrieben; // up to here on its way to the disk
    std::mutex m_sperre;
    std::condition_variable m_signal;
    const void *m_daten = nullptr;
    std::size_t m_bytes = 0;
    bool m_auftrag = false; // a block is handed over and not yet written
    bool m_ende = false;
    int m_fehler = 0;
    std::thread m_faden; // last: starts once the rest stands
};
