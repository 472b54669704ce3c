#pragma once

#include <cstdint>
#include <optional>

// When a view follows its catalogue: every change seen is noted, and the update runs a short
// moment after the first change (so that the several notices of one write make one update), at
// most once per Abstand however long a burst of changes lasts, and once more after its last
// change, within Abstand of it. Times are milliseconds on any steady clock, so that a test
// drives it with numbers.
class Nachfuehrtakt {
public:
    static constexpr std::int64_t Abstand = 500;
    static constexpr std::int64_t Sammeln = 50;

    // A change was seen at `jetzt`.
    void gemeldet(std::int64_t jetzt);
    // When the next update is due; nothing when no change waits.
    std::optional<std::int64_t> faellig() const;
    // The update ran at `jetzt`: it took every change seen before.
    void gelaufen(std::int64_t jetzt);

private:
    std::optional<std::int64_t> m_ersteOffene; // the first change not yet taken
    std::optional<std::int64_t> m_letzterLauf;
};
