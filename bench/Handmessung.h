#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>

// Measurements timed by hand: each iteration counts only the part it returns the duration of.

// Wall time and the CPU time of the whole process (every thread, user and system) of one step.
struct Messung {
    double sekunden;
    double cpuSekunden;
};

inline double prozessCpu()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <typename Schritt>
Messung sekunden(Schritt &&schritt)
{
    const double cpu = prozessCpu();
    const auto anfang = std::chrono::steady_clock::now();
    schritt();
    const auto ende = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(ende - anfang).count(), prozessCpu() - cpu};
}

// Registers a benchmark whose iterations time only the part `messen` returns the duration of;
// the CPU time per iteration goes with it as the counter "cpu". `einmal`: one iteration per
// repetition, for a step whose untimed preparation is much longer than the step itself.
inline void registrieren(const std::string &name, int wiederholungen, std::function<Messung()> messen,
                         bool einmal = false)
{
    auto *b = benchmark::RegisterBenchmark(name.c_str(), [messen](benchmark::State &state) {
        double cpu = 0;
        for (auto _ : state) {
            const Messung m = messen();
            state.SetIterationTime(m.sekunden);
            cpu += m.cpuSekunden;
        }
        state.counters["cpu"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    });
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(wiederholungen);
    if (einmal)
        b->Iterations(1);
    else
        b->MinTime(0.2);
}
