#pragma once

#include "store/TSatz.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Records added to a catalogue all at once or not at all, whatever happens on the way (a kill, a
// power cut, a full disk, a refused record): the catalogue's whole records and the new ones are
// written to a new file beside it and made durable, and that file takes the catalogue's place
// in one step under its exclusive lock, once the catalogue's stand shows it unchanged since the
// copy began. A catalogue changed meanwhile is copied again with the new records; a missing one
// appears only by that last step, never over a file that came meanwhile. The replaced file
// stays beside the catalogue as its backup (Sicherungskopie), a trailing fragment included,
// which the new file drops. Failures throw DateiFehler, or Fehler; after any of them the
// catalogue is as it was and nothing of this call is left but, after a kill, a temporary file.
class Ergaenzung {
public:
    struct Ergebnis {
        std::uint64_t angehaengt = 0;
        QString sicherung;        // the backup's path; empty when no file was replaced
        std::size_t fragment = 0; // bytes of a torn end left out of the new file, kept in the backup
    };

    // Puts up to `anzahl` records at `ziel` and returns how many, 0 at the end. A failure it
    // throws fails the whole, as any other.
    using Satzquelle = std::function<std::size_t(TSatz *ziel, std::size_t anzahl)>;

    // Appends what `quelle` delivers to the catalogue at `katalog`, creating it when missing.
    // Without a single new record an existing catalogue stays untouched.
    static Ergebnis anhaengen(const QString &katalog, const Satzquelle &quelle);
    static Ergebnis anhaengen(const QString &katalog, const std::vector<TSatz> &saetze);

private:
    // So often a catalogue changed meanwhile is taken in before the command gives up.
    static constexpr int Versuche = 5;
};
