#pragma once

#include "store/Dateistand.h"

#include <optional>

// What became of the catalogue a view was read from, told by how the file stands now against
// the stand the view keeps (read, or left by the view's own last write). The stand says what
// was read: a file that is still the same one and only grew, from a whole number of records on,
// was appended to, and the view needs only the new records; anything else (a store in place, a
// record marked deleted, a file put in its place, cut short) needs a rebuild. A store in place
// elsewhere in the same moment as an append is taken for the append alone: the stand cannot
// tell them apart, and the next store of such a record is still checked against its bytes.
class Dateiaenderung {
public:
    enum class Art { Keine, Angehaengt, Geaendert, Verschwunden };

    // `ganzGelesen`: the view read every record (not cut short by a failure). `jetzt`: nothing
    // when no file stands at the path any more.
    static Art zwischen(const Dateistand &gelesen, bool ganzGelesen, const std::optional<Dateistand> &jetzt);
};
