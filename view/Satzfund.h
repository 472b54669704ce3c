#pragma once

#include "store/Dateistand.h"
#include "store/TSatz.h"

#include <cstdint>
#include <optional>

class KatalogDatei;

// Where a catalogue holds, now, the record a window read as `gelesen` at `index` from the file
// `vorher`: in the same file (the same identity) records never move, so it is the record at
// `index`; in a file put in its place (a compaction, a sync tool's copy) it is the first record
// with exactly the bytes read, found in one pass.
struct Satzfund {
    std::uint64_t index;
    TSatz satz; // the record as the file holds it now

    // `nurGleicheBytes`: in the same file too, only a record still holding the bytes read counts
    // (the view follows a change elsewhere); without, the record at `index` is taken as it is (a
    // refused store, whose kept text the user may write over the other change). Reads `datei`
    // from any position; throws DateiFehler.
    static std::optional<Satzfund> suchen(KatalogDatei &datei, std::uint64_t index, const TSatz &gelesen,
                                          const Dateistand &vorher, bool nurGleicheBytes);
};
