/*
 * Keeps one process-wide flag that pruefen() turns into an exception; relaxed order suffices, as
 * the flag publishes no other data.
 */
#include "store/Fadenstart.h"

#include <atomic>
#include <system_error>

namespace {

std::atomic<bool> verweigert{false};

} // namespace

void Fadenstart::pruefen()
{
    if (verweigert.load(std::memory_order_relaxed))
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

void Fadenstart::verweigern(bool v)
{
    verweigert.store(v, std::memory_order_relaxed);
}
