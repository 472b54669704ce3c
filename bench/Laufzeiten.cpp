/*
 * Sorts each reported run into per-name lists, in milliseconds, and reduces them to minimum,
 * median and maximum only when the table lines are written. Failed runs leave a message instead of
 * a time, and aggregates are skipped so that they do not count as repetitions.
 */
#include "bench/Laufzeiten.h"

#include <algorithm>

void Laufzeiten::ReportRuns(const std::vector<Run> &laeufe)
{
    for (const Run &lauf : laeufe) {
        const std::string &name = lauf.run_name.function_name;
        if (lauf.error_occurred) {
            m_fehler.push_back(name + ": " + lauf.error_message);
            continue;
        }
        if (lauf.run_type != Run::RT_Iteration)
            continue;
        const double ms = lauf.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond)
                          / benchmark::GetTimeUnitMultiplier(lauf.time_unit);
        m_wand[name].push_back(ms);
        // A run without this counter adds no CPU value, so m_cpu may hold fewer entries than
        // m_wand.
        if (const auto cpu = lauf.counters.find("cpu"); cpu != lauf.counters.end())
            m_cpu[name].push_back(cpu->second.value * 1e3);
    }
}

std::vector<double> Laufzeiten::streuung(std::vector<double> werte)
{
    std::sort(werte.begin(), werte.end());
    const std::size_t n = werte.size();
    // An even count averages the two middle values: 1, 2, 4, 9 give 3.
    const double mitte = n % 2 ? werte[n / 2] : (werte[n / 2 - 1] + werte[n / 2]) / 2;
    return {werte.front(), mitte, werte.back()};
}

void Laufzeiten::ausgeben(std::ostream &aus) const
{
    const auto zeilen = [&aus](const std::map<std::string, std::vector<double>> &alle, const char *anhang) {
        for (const auto &[name, werte] : alle) {
            if (werte.empty())
                continue;
            aus << name << anhang;
            for (const double x : streuung(werte))
                aus << ' ' << x;
            aus << '\n';
        }
    };
    zeilen(m_wand, "");
    zeilen(m_cpu, ".cpu");
}
