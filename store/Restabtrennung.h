#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

// The bytes after a catalogue's last whole record (a torn end: a copy cut short, a write cut
// off), kept beside the catalogue as "NAME.rest" before any command drops them, so that nothing
// of them is lost unseen. One generation: a newer backup replaces the older in one step.
class Restabtrennung {
public:
    struct Ergebnis {
        std::size_t bytes = 0;    // the fragment cut off; 0: there was none, nothing changed
        std::uint64_t saetze = 0; // the whole records the catalogue holds
        QString sicherung;        // where the fragment is kept; empty when there was none
    };

    // Where the fragment of the catalogue at `katalog` is kept: beside the file the path leads
    // to, past every link.
    static QString pfad(const QString &katalog);

    // Keeps `fragment` as the backup of the catalogue at `katalog`: written beside it with the
    // catalogue's permission bits, made durable and renamed into place. Its path. Throws
    // DateiFehler; a failure leaves the older backup as it was.
    static QString sichern(const QString &katalog, std::string_view fragment);

    // The command `reparieren`: under the catalogue's exclusive lock, once the whole file proved
    // to be a catalogue (see Katalogerkennung; anything else is refused untouched), the fragment
    // goes to its backup and is then cut off the catalogue. All or none: after a failure the
    // catalogue is as it was, and a backup made for it only where an older one was replaced.
    static Ergebnis abtrennen(const QString &katalog);
};
