#pragma once

#include <cstdint>

// How a long write leaves the page cache: what is written is started on its way to the disk
// window by window as it comes, the window before the last one started is waited for, and once
// on the disk it is dropped from the cache. A file of many gigabytes then holds no more than two
// windows of dirty pages and piles up no clean ones, so that the kernel copies each write into
// pages it has just freed instead of reclaiming memory under pressure, and the flush at the end
// finds at most two windows left to write. Windows end at multiples of their size; a write that
// reaches no second window end leaves the cache alone.
//
// Starting and dropping are hints, whose failures change nothing. A failed wait is a failed
// write-out, which the kernel counts as reported: the flush at the end might not see it again,
// so it is passed on. Where the file system cannot wait for a range, the windows are only
// started, as before, and the flush at the end waits for all.
class Ausschreibfenster {
public:
    static constexpr std::int64_t Groesse = std::int64_t(16) << 20;

    // For writing `fd` from `anfang` on.
    explicit Ausschreibfenster(int fd, std::int64_t anfang, std::int64_t groesse = Groesse);

    // Tells that the file holds what was written up to `bis`: 0, or the failure (-errno) of
    // waiting for a window.
    int geschrieben(std::int64_t bis);

private:
    const int m_fd;
    const std::int64_t m_groesse;
    std::int64_t m_angestossen; // up to here started on its way to the disk
    std::int64_t m_abgewartet;  // up to here on the disk and dropped from the cache, or given up
    bool m_warten = true;       // false once the file system could not wait for a range
};
