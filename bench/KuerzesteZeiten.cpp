/*
 * Turns every iteration run into milliseconds and keeps the minimum per name across all calls;
 * failed runs go only to the error list, aggregates are dropped.
 */
#include "bench/KuerzesteZeiten.h"

#include <algorithm>

void KuerzesteZeiten::ReportRuns(const std::vector<Run> &laeufe)
{
    for (const Run &lauf : laeufe) {
        const std::string &name = lauf.run_name.function_name;
        if (lauf.error_occurred) {
            m_fehler.push_back(name + ": " + lauf.error_message);
            continue;
        }
        if (lauf.run_type != Run::RT_Iteration)
            continue;
        // 2,500,000 ns give 2,500,000 * 1e3 / 1e9 = 2.5 ms.
        const double ms = lauf.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond)
                          / benchmark::GetTimeUnitMultiplier(lauf.time_unit);
        const auto it = m_zeiten.find(name);
        m_zeiten[name] = it == m_zeiten.end() ? ms : std::min(it->second, ms);
    }
}
