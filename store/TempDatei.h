#pragma once

#include "store/Dateistand.h"

#include <QString>

#include <cstddef>

// A new file beside a target, written in full and only then put in the target's place, in one
// step, so that the target is never missing and never half written. A temporary file that was
// not put in place is removed again, also when the command fails. Every failure throws
// DateiFehler, or Fehler for a target that must not be replaced.
class TempDatei {
public:
    // Creates "<target's name>.tmp-XXXXXX", new and empty, in the target's folder; the name
    // part is shortened where the whole would pass 255 bytes. Through a symbolic link, also a
    // dangling one, the target is the file the link points to, so that the link stays a link.
    // An existing target must be a regular file with a write permission bit; its owner and
    // group, its permission bits and its extended attributes pass to the replacement, or
    // nothing is done.
    static TempDatei neben(const QString &ziel);
    // A name "<name of ziel>.tmp-XXXXXX" in the folder of `ziel` that nothing bears yet, as
    // far as one can tell before creating it.
    static QString nameDaneben(const QString &ziel);

    TempDatei(TempDatei &&anderes) noexcept;
    TempDatei &operator=(TempDatei &&anderes) noexcept;
    TempDatei(const TempDatei &) = delete;
    TempDatei &operator=(const TempDatei &) = delete;
    ~TempDatei();

    const QString &pfad() const { return m_pfad; }
    // The file the replacement goes to: the target, past every link.
    const QString &ziel() const { return m_ziel; }
    // The open file, for writing at chosen places; -1 once closed.
    int deskriptor() const { return m_fd; }
    // Which file this is, by its identity.
    const Dateistand &kennung() const { return m_kennung; }

    // Writes all `anzahl` bytes at the end of what was written so far.
    void schreiben(const char *daten, std::size_t anzahl);
    // Makes the content durable and closes the file.
    void abschliessen();
    // Renames the file onto the target, unless the target has a second name (hard link), which
    // the replacement would split off, other than its own backup (see Sicherungskopie). A
    // failure leaves the target as it was and removes the temporary file.
    void anStelleDesZiels();
    // The check anStelleDesZiels() makes of the target's names, for a caller that must know
    // before it makes the target's backup: a failure removes the temporary file.
    void ersetzbarPruefen();
    // Makes the content durable, closes the file and puts it at the target's place only while
    // nothing stands there, in one step. False when something does: nothing changed, the file
    // stays in the caller's hands. Other failures remove the temporary file.
    [[nodiscard]] bool anStelleOhneErsatz();

private:
    TempDatei(QString pfad, QString ziel, int fd, const Dateistand &kennung);
    void eigenschaftenUebernehmen(const QString &von, unsigned besitzer, unsigned gruppe, unsigned rechte);
    void entfernen() noexcept;

    QString m_pfad;
    QString m_ziel;
    int m_fd = -1;
    Dateistand m_kennung; // the file made here, so that only it is ever removed
    bool m_vorhanden = false;
};
