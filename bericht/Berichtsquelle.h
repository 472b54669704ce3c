#pragma once

#include "store/Dateistand.h"
#include "store/TSatz.h"

#include <QString>

#include <cstdint>
#include <vector>

// The records of a report, read a page's worth at a time: each reading opens the catalogue
// under a shared lock only for as long as it reads, so that a report that takes minutes never
// keeps a writer waiting, and checks that the file is still exactly the one the report was
// made from.
class Berichtsquelle {
public:
    // Records read at one opening: a page's worth and more, few openings for a long report.
    static constexpr std::size_t Happen = 256;

    Berichtsquelle(QString pfad, const Dateistand &stand) : m_pfad(std::move(pfad)), m_stand(stand) {}

    // The records at `indexe`, in that order. Throws DateiFehler; Fehler when the catalogue
    // was changed since the report was made.
    std::vector<TSatz> lesen(const std::uint32_t *indexe, std::size_t anzahl) const;

private:
    QString m_pfad;
    Dateistand m_stand;
};
