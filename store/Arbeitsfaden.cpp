/*
 * Runs one stored job on a thread that starts with the first request and then sleeps between jobs.
 * The flag m_auftrag, guarded by m_sperre, carries the handover both ways: anstossen() sets it,
 * laufen() clears it when the job is done.
 */
#include "store/Arbeitsfaden.h"

#include "store/Fadenstart.h"

#include <system_error>
#include <utility>

Arbeitsfaden::Arbeitsfaden(std::function<void()> arbeit) : m_arbeit(std::move(arbeit)) {}

Arbeitsfaden::~Arbeitsfaden()
{
    if (!m_faden.joinable())
        return;
    {
        std::unique_lock<std::mutex> l(m_sperre);
        m_signal.wait(l, [this] { return !m_auftrag; });
        m_ende = true;
    }
    m_signal.notify_all();
    m_faden.join();
}

void Arbeitsfaden::anstossen()
{
    if (!m_faden.joinable() && !m_ohneFaden) {
        try {
            // A std::system_error from here leads to the same fallback as a failed thread start.
            Fadenstart::pruefen();
            m_faden = std::thread([this] { laufen(); });
        } catch (const std::system_error &) {
            m_ohneFaden = true;
        }
    }
    if (m_ohneFaden) {
        // m_auftrag stays false here, so abwarten() returns at once, yet still throws a failure
        // that tun() kept.
        tun();
        return;
    }
    {
        std::lock_guard<std::mutex> l(m_sperre);
        // Set while a job still runs, the flag would be cleared at that job's end and this request
        // lost.
        m_auftrag = true;
    }
    m_signal.notify_all();
}

void Arbeitsfaden::abwarten()
{
    std::unique_lock<std::mutex> l(m_sperre);
    m_signal.wait(l, [this] { return !m_auftrag; });
    // The exchange empties m_fehler, so a failure is thrown once.
    if (m_fehler)
        std::rethrow_exception(std::exchange(m_fehler, nullptr));
}

bool Arbeitsfaden::frei()
{
    std::lock_guard<std::mutex> l(m_sperre);
    return !m_auftrag;
}

void Arbeitsfaden::laufen()
{
    std::unique_lock<std::mutex> l(m_sperre);
    for (;;) {
        m_signal.wait(l, [this] { return m_auftrag || m_ende; });
        if (!m_auftrag)
            return;
        // tun() takes this lock itself to keep a failure, so holding it here would deadlock.
        l.unlock();
        tun();
        l.lock();
        m_auftrag = false;
        m_signal.notify_all();
    }
}

// A failure is kept for abwarten(), under the lock as everything the owner reads.
void Arbeitsfaden::tun()
{
    try {
        m_arbeit();
    } catch (...) {
        std::lock_guard<std::mutex> l(m_sperre);
        m_fehler = std::current_exception();
    }
}
