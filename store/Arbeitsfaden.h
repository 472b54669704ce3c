#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// A thread of its own that does one job at a time, the same job each time its owner asks. The
// owner sets out what the job works on, hands it over with anstossen() and looks at the outcome
// only after abwarten(): the two calls order the thread's work between them. The thread starts
// with the first job, not before; when it cannot be started, every job runs inside anstossen(),
// slower but with the same outcome.
class Arbeitsfaden {
public:
    explicit Arbeitsfaden(std::function<void()> arbeit);
    // Waits for the job in hand, then ends the thread.
    ~Arbeitsfaden();
    Arbeitsfaden(const Arbeitsfaden &) = delete;
    Arbeitsfaden &operator=(const Arbeitsfaden &) = delete;

    // Has the job done once more; the one before is done (abwarten(), or frei()).
    void anstossen();
    // Waits until the job handed over last is done; throws what it threw.
    void abwarten();
    // Whether no job is in hand.
    bool frei();

private:
    void laufen();
    void tun();

    const std::function<void()> m_arbeit;
    std::mutex m_sperre;
    std::condition_variable m_signal;
    bool m_auftrag = false; // a job is handed over and not yet done
    bool m_ende = false;
    bool m_ohneFaden = false; // no thread could be started: the jobs run in anstossen()
    std::exception_ptr m_fehler;
    std::thread m_faden;
};
