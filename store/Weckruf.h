#pragma once

#include <chrono>
#include <csignal>
#include <ctime>

// Interrupts a blocking system call of the calling thread once a point in time has passed, so
// that a wait in the kernel's queue (a lock's F_OFD_SETLKW) can have a limit. A POSIX timer of
// this thread alone delivers a real-time signal that the process leaves to this class: its
// handler does nothing and is installed without SA_RESTART, so the call returns EINTR. The
// timer strikes again every few milliseconds after the point, in case its first signal came
// just before the call began.
//
// While the object lives, the signal is unblocked in this thread only; no other thread, and
// no call of this thread after the object's end, ever sees it: the destructor blocks it again,
// deletes the timer, takes back a signal still pending and puts back the thread's mask.
class Weckruf {
public:
    explicit Weckruf(std::chrono::steady_clock::time_point zeitpunkt);
    ~Weckruf();
    Weckruf(const Weckruf &) = delete;
    Weckruf &operator=(const Weckruf &) = delete;

    // False when no signal is free in this process or no timer could be made: then nothing
    // interrupts a call, and the caller must not block.
    bool bereit() const { return m_bereit; }
    bool abgelaufen() const { return std::chrono::steady_clock::now() >= m_zeitpunkt; }

    // The signal the wake-up calls of this process use, 0 when none is to be had: the highest
    // real-time signal nobody else handled when the first was set, as long as it is still
    // handled by this class.
    static int signal();

private:
    void abbauen();

    std::chrono::steady_clock::time_point m_zeitpunkt;
    int m_signal = 0;
    bool m_bereit = false;
    bool m_timer = false;
    bool m_maskeGeaendert = false;
    timer_t m_id{};
    sigset_t m_alteMaske{};
};
