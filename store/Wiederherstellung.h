#pragma once

#include "store/Dateistand.h"

#include <QString>

// What it takes to put a catalogue back as it stood before a replacement that kept the replaced
// file as its backup (see Sicherungskopie): the compaction's undo. It holds which file the
// replacement put in place and how that stood, and which file the backup is.
class Wiederherstellung {
public:
    // `katalog` as the user named it; `ziel` the file replaced, past every link; `ersatz` the
    // file put there as it stood when it took the place; `sicherung` the backup as it stood when
    // it was made.
    Wiederherstellung(QString katalog, QString ziel, const Dateistand &ersatz, const Dateistand &sicherung);

    // Where the backup stands.
    QString sicherungsPfad() const;

    // Puts the backup back in the catalogue's place, in one step, under the catalogue's
    // exclusive lock, when the catalogue is still exactly the file the replacement put there
    // (identity, size and modification time) and the backup still exactly the file it kept. False when
    // either changed, the catalogue is gone, or the backup was put back already: nothing was
    // written. Other failures throw DateiFehler; the catalogue is then as it was.
    [[nodiscard]] bool zurueckspielen() const;

private:
    QString m_katalog;
    QString m_ziel;
    Dateistand m_ersatz;
    Dateistand m_sicherung;
};
