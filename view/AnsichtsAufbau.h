#pragma once

#include "store/TSatz.h"
#include "view/Ansicht.h"
#include "view/Kollation.h"
#include "view/Volltextsuche.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Builds an Ansicht from the records of a catalogue, under a category filter or a full-text
// search. Each record costs a constant number of hash look-ups; the sorting at the end is
// n log n comparisons of the distinct names and linear passes over the entries. When reading fails, what was gathered so far stays available, the tree unsorted.
class AnsichtsAufbau {
public:
    AnsichtsAufbau(const QString &auswahl, bool suche);

    // Reads the whole catalogue at `pfad`; throws DateiFehler and keeps the partial view.
    void ausDatei(const QString &pfad);

    void satzAufnehmen(const TSatz &satz, std::uint32_t index);
    // Puts list and selector into their order; with `mitBaum` the tree as well.
    void ordnen(bool mitBaum);

    std::shared_ptr<const Ansicht> ergebnis() const { return m_ansicht; }

private:
    void satzAufnehmen(const TSatz &satz, std::uint32_t index, std::uint32_t namensStreuwert);
    bool trittEin(const TSatz &satz) const;
    void kategorieAufnehmen(const TSatz &satz, Programmknoten programm);
    void listeOrdnen(const Kollation::Raenge &rang);
    void auswahlOrdnen();
    void baumOrdnen(const Kollation::Raenge &rang);

    std::shared_ptr<Ansicht> m_ansicht = std::make_shared<Ansicht>();
    std::optional<Volltextsuche> m_suche;
    bool m_alles = false;
    std::string m_kategorie;         // the filter's bytes
    bool m_kategorieMoeglich = true; // false when the filter holds characters no file can
    std::vector<long long> m_knotenVonKategorie; // category id -> tree row, -1 for "Alles"
};
