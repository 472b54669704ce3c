#pragma once

#include "store/Dateistand.h"

#include <QString>

#include <cstddef>

// A new file beside a target, written in full and only then put in the target's place, in one
// step, so that the target is never missing and never half written. A temporary file that was
// not put in place is removed again, also when the command fails; one that a killed command
// left behind is removed by the next one made beside the same target. Every failure throws
// DateiFehler, or Fehler for a target that must not be replaced.
//
// While the object lives it holds an exclusive lock on its file, taken before the first byte
// is written: that tells a living temporary file from a dead one. Whoever makes one beside the
// target looks for dead ones, takes the lock of each it can, and only then removes it;
// a maker that finds its new file locked that way, or its name gone once it holds the lock,
// leaves it to the remover and takes another name.
class TempDatei {
public:
    // When the rename is to be made durable: at once, or by the caller's ordnerSichern() later
    // (after letting go of the catalogue's lock, so that others wait less).
    enum class Ordner { Sichern, Spaeter };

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
    void anStelleDesZiels(Ordner ordner = Ordner::Sichern);
    // Makes a rename onto `ziel` durable. A failure is not reported: the rename has happened.
    static void ordnerSichern(const QString &ziel);
    enum class Aufraeumen {
        NurTote,    // only files no living command holds (by their lock)
        UnterSperre // every one: the caller holds the lock under which all of them are made
    };
    // Removes this user's temporary files beside `ziel` that a killed command left behind.
    // Never fails.
    static void aufraeumen(const QString &ziel, Aufraeumen art = Aufraeumen::NurTote);
    // The check anStelleDesZiels() makes of the target's names, for a caller that must know
    // before it makes the target's backup: a failure removes the temporary file.
    void ersetzbarPruefen();
    // Makes the content durable, closes the file and puts it at the target's place only while
    // nothing stands there, in one step. False when something does: nothing changed, the file
    // stays in the caller's hands. Other failures remove the temporary file.
    [[nodiscard]] bool anStelleOhneErsatz();

private:
    TempDatei(QString pfad, QString ziel, int fd, int halter, const Dateistand &kennung);
    void halterSchliessen() noexcept;
    void eigenschaftenUebernehmen(const QString &von, unsigned besitzer, unsigned gruppe, unsigned rechte);
    void entfernen() noexcept;

    QString m_pfad;
    QString m_ziel;
    int m_fd = -1;
    int m_halter = -1;    // a second descriptor that keeps the lock until the file is put or gone
    Dateistand m_kennung; // the file made here, so that only it is ever removed
    bool m_vorhanden = false;
};
