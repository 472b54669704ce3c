/*
 * Classifies what happened to a file since it was read, from two snapshots of its state.
 */
#include "view/Dateiaenderung.h"

#include "store/TSatz.h"

Dateiaenderung::Art Dateiaenderung::zwischen(const Dateistand &gelesen, bool ganzGelesen,
                                             const std::optional<Dateistand> &jetzt)
{
    if (!jetzt)
        return Art::Verschwunden;
    if (*jetzt == gelesen)
        return Art::Keine;
    // A trailing fragment rules out an append: added bytes would continue it, not start a record.
    if (ganzGelesen && jetzt->gleicheDatei(gelesen) && jetzt->groesse > gelesen.groesse
        && gelesen.groesse % static_cast<std::int64_t>(SatzGroesse) == 0)
        return Art::Angehaengt;
    return Art::Geaendert;
}
