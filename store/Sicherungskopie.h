#pragma once

#include <QString>

#include <cstdint>

// The file a replacement pushes out of a catalogue's place, kept beside it as "NAME~": one
// generation, the file as it stood before the last replacement. Made under the catalogue's
// exclusive lock right before the rename, so that it is exactly the file the rename replaces.
class Sicherungskopie {
public:
    // Where the backup of `ziel` stands.
    static QString pfad(const QString &ziel);

    // Makes the backup of `ziel` lead to the file open at `fd`, which stands at `ziel`: a
    // second name of that file (a hard link) where the file system allows, else a copy of its
    // bytes; either way put in place in one step, over the older backup. Its path. Throws
    // DateiFehler; a failure leaves the older backup as it was.
    static QString anlegen(const QString &ziel, int fd);

private:
    static void kopieren(const QString &zwischen, int fd, unsigned rechte, std::int64_t groesse);
};
