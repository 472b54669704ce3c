/*
 * Runs two jobs in parallel, or in sequence when std::system_error reports that no thread started.
 */
#include "store/Doppellauf.h"

#include "store/Fadenstart.h"

#include <exception>
#include <future>
#include <system_error>

void Doppellauf::zugleich(const std::function<void()> &nebenher, const std::function<void()> &hier)
{
    std::future<void> faden;
    try {
        Fadenstart::pruefen();
        faden = std::async(std::launch::async, [&nebenher] { nebenher(); });
    } catch (const std::system_error &) {
        // Only a failed start lands here: what `nebenher` throws stays in the future.
        nacheinander(nebenher, hier);
        return;
    }
    try {
        hier();
    } catch (...) {
        // wait() does not throw what `nebenher` threw, so the failure of `hier` wins.
        faden.wait();
        throw;
    }
    faden.get();
}

void Doppellauf::nacheinander(const std::function<void()> &nebenher, const std::function<void()> &hier)
{
    std::exception_ptr fehler;
    try {
        nebenher();
    } catch (...) {
        // Kept until `hier` has run; dropped if that throws too.
        fehler = std::current_exception();
    }
    hier();
    if (fehler)
        std::rethrow_exception(fehler);
}
