#pragma once

#include <functional>

// Two jobs at once: one on a thread of its own, the other on the calling thread. Both always
// run to their end before zugleich() returns; then a failure of `hier` is thrown, or else one of
// `nebenher`. When no thread can be started, `nebenher` runs first on the calling thread, then
// `hier`, with the same outcome.
class Doppellauf {
public:
    static void zugleich(const std::function<void()> &nebenher, const std::function<void()> &hier);
    // The same two jobs on the calling thread, one after the other, with the same outcome.
    static void nacheinander(const std::function<void()> &nebenher, const std::function<void()> &hier);
};
