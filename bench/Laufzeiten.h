#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

// Collects, instead of printing, the time per iteration of each benchmark in every repetition,
// wall and CPU, so that the table can give the spread of the runs and not only the best one.
class Laufzeiten : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &laeufe) override;

    // Writes per benchmark the lines "name min median max" of the wall time and
    // "name.cpu min median max" of the CPU time, in milliseconds.
    void ausgeben(std::ostream &aus) const;
    const std::vector<std::string> &fehler() const { return m_fehler; }

    // Smallest, middle and largest of `werte` (not empty).
    static std::vector<double> streuung(std::vector<double> werte);

private:
    std::map<std::string, std::vector<double>> m_wand;
    std::map<std::string, std::vector<double>> m_cpu;
    std::vector<std::string> m_fehler;
};
