#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <string_view>

// The notices of an import about each row whose Datum was not a date of the form dd.mm.yyyy
// and became the day of the import: handed on one by one as the rows are taken, so that a
// million of them cost no memory, and counted. An empty or missing Datum is no notice: the day of
// the import is what it asks for. The import reports to the one that stands while it runs (the
// command sets one up); without one, nothing is told.
class Datumsersatz {
public:
    using Melder = std::function<void(const QString &meldung)>;

    explicit Datumsersatz(Melder melder);
    ~Datumsersatz();
    Datumsersatz(const Datumsersatz &) = delete;
    Datumsersatz &operator=(const Datumsersatz &) = delete;

    // How many rows were told.
    std::size_t anzahl() const { return m_anzahl; }

    // The row on line `zeile` had `datum` (Windows-1252 bytes) replaced. A row told already (the
    // text read again from its start) is not told again.
    static void melden(std::size_t zeile, std::string_view datum);

private:
    Melder m_melder;
    Datumsersatz *m_vorher;
    std::size_t m_anzahl = 0;
    std::size_t m_bisZeile = 0;
};
