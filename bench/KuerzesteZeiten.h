#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Collects, instead of printing, the shortest time per iteration of each benchmark over its
// repetitions: on a busy machine the shortest run is the one least disturbed.
class KuerzesteZeiten : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &laeufe) override;

    // Milliseconds by benchmark name.
    const std::map<std::string, double> &zeiten() const { return m_zeiten; }
    const std::vector<std::string> &fehler() const { return m_fehler; }

private:
    std::map<std::string, double> m_zeiten;
    std::vector<std::string> m_fehler;
};
