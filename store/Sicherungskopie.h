#pragma once

#include "store/Dateistand.h"
#include "store/Dateisystem.h"

#include <QString>

// The file a replacement pushes out of a catalogue's place, kept beside it as "NAME~": one
// generation, the file as it stood before the last replacement. Made under the catalogue's
// exclusive lock right before the rename, so that it is exactly the file the rename replaces.
// The import, compaction and "Speichern unter..." onto an existing file all keep it so.
class Sicherungskopie {
public:
    struct Angelegt {
        QString pfad;
        Dateistand stand; // which file the backup is, and how it stands
    };

    // Where the backup of `ziel` stands.
    static QString pfad(const QString &ziel);

    // Makes the backup of `ziel` lead to the file `kennung` names, which stands at `ziel` and
    // whose lock the caller holds: a second name of that file (a hard link) where the file
    // system allows, else a copy of its bytes with its owner and group, permission bits and
    // extended attributes; either way put in place in one step, over the older backup. Throws
    // DateiFehler, whose text says that the backup could not be made; a failure leaves the
    // older backup as it was.
    static Angelegt anlegen(const QString &ziel, const Dateistand &kennung);

private:
    // The same for the file open at `fd`.
    static Angelegt anlegenOderWerfen(const QString &ziel, int fd);
    // How the copy stands.
    static Dateistand kopieren(const QString &zwischen, int fd, const QString &ziel,
                               const Dateisystem::Eigenschaften &offen);
};
