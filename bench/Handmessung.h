#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

// Measurements timed by hand: each iteration counts only the part it returns the duration of.

template <typename Schritt>
double sekunden(Schritt &&schritt)
{
    const auto anfang = std::chrono::steady_clock::now();
    schritt();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
}

// Registers a benchmark whose iterations time only the part `messen` returns the duration of.
inline void registrieren(const std::string &name, int wiederholungen, std::function<double()> messen)
{
    benchmark::RegisterBenchmark(name.c_str(),
                                 [messen](benchmark::State &state) {
                                     for (auto _ : state)
                                         state.SetIterationTime(messen());
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.2)
        ->Repetitions(wiederholungen);
}
