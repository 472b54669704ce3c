#include "store/Weckruf.h"

#include <cerrno>
#include <pthread.h>
#include <unistd.h>

// glibc names the target thread's member of struct sigevent only in the kernel's headers.
#ifndef sigev_notify_thread_id
#define sigev_notify_thread_id _sigev_un._tid
#endif

namespace {

// Strikes again this often after the point in time, until the timer is deleted.
constexpr long NachschlagNs = 10'000'000;

void nichtsTun(int) {}

bool unserHandler(const struct sigaction &a)
{
    return (a.sa_flags & SA_SIGINFO) == 0 && a.sa_handler == nichtsTun;
}

// A real-time signal that another part of the process (a library, the program's own code)
// handles or ignores is left alone: only one still at its default is taken.
int signalBeanspruchen()
{
    for (int s = SIGRTMAX; s >= SIGRTMIN; --s) {
        struct sigaction jetzt {};
        if (::sigaction(s, nullptr, &jetzt) != 0 || (jetzt.sa_flags & SA_SIGINFO) != 0 || jetzt.sa_handler != SIG_DFL)
            continue;
        struct sigaction neu {};
        neu.sa_handler = nichtsTun;
        sigemptyset(&neu.sa_mask);
        neu.sa_flags = 0; // no SA_RESTART: the interrupted call returns EINTR
        if (::sigaction(s, &neu, nullptr) == 0)
            return s;
    }
    return 0;
}

timespec alsZeit(std::chrono::steady_clock::time_point t)
{
    // steady_clock is CLOCK_MONOTONIC on Linux.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    timespec z{};
    z.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    z.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    if (z.tv_sec < 0) // a point before the clock's start has passed already
        z = timespec{0, 1};
    return z;
}

} // namespace

int Weckruf::signal()
{
    // Claimed once, by whichever thread asks first.
    static const int beansprucht = signalBeanspruchen();
    if (beansprucht == 0)
        return 0;
    // Someone may have taken it over since: then its signal would reach their handler.
    struct sigaction jetzt {};
    if (::sigaction(beansprucht, nullptr, &jetzt) != 0 || !unserHandler(jetzt))
        return 0;
    return beansprucht;
}

Weckruf::Weckruf(std::chrono::steady_clock::time_point zeitpunkt) : m_zeitpunkt(zeitpunkt)
{
    m_signal = signal();
    if (m_signal == 0)
        return;
    sigset_t nur;
    sigemptyset(&nur);
    sigaddset(&nur, m_signal);
    // Blocked while the timer is made, whatever this thread's mask held before.
    if (::pthread_sigmask(SIG_BLOCK, &nur, &m_alteMaske) != 0)
        return;
    m_maskeGeaendert = true;

    struct sigevent ereignis {};
    ereignis.sigev_notify = SIGEV_THREAD_ID;
    ereignis.sigev_signo = m_signal;
    ereignis.sigev_notify_thread_id = ::gettid();
    if (::timer_create(CLOCK_MONOTONIC, &ereignis, &m_id) != 0) {
        abbauen();
        return;
    }
    m_timer = true;
    itimerspec zeit{};
    zeit.it_value = alsZeit(zeitpunkt);
    zeit.it_interval.tv_nsec = NachschlagNs;
    if (::timer_settime(m_id, TIMER_ABSTIME, &zeit, nullptr) != 0
        || ::pthread_sigmask(SIG_UNBLOCK, &nur, nullptr) != 0) {
        abbauen();
        return;
    }
    m_bereit = true;
}

Weckruf::~Weckruf()
{
    abbauen();
}

void Weckruf::abbauen()
{
    m_bereit = false;
    if (!m_maskeGeaendert)
        return;
    sigset_t nur;
    sigemptyset(&nur);
    sigaddset(&nur, m_signal);
    ::pthread_sigmask(SIG_BLOCK, &nur, nullptr);
    if (m_timer)
        ::timer_delete(m_id);
    m_timer = false;
    // A signal that struck after the wait ended is still pending for this thread: taken here,
    // it interrupts nothing later.
    const timespec sofort{0, 0};
    for (;;) {
        const int r = ::sigtimedwait(&nur, nullptr, &sofort);
        if (r != m_signal && !(r < 0 && errno == EINTR))
            break;
    }
    ::pthread_sigmask(SIG_SETMASK, &m_alteMaske, nullptr);
    m_maskeGeaendert = false;
}
