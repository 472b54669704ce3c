#pragma once

#include "store/Dateistand.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <cstdint>

// Every file operation of the store goes through this seam, so that tests can make any one of
// them fail. Results follow one rule: a negative value is the negated errno of the failure.
class Dateisystem {
public:
    struct Eigenschaften {
        enum class Art { Datei, Ordner, Verknuepfung, Anderes };

        Dateistand stand;
        Art art = Art::Anderes;
        unsigned rechte = 0; // permission bits
        unsigned besitzer = 0;
        unsigned gruppe = 0;
        std::uint64_t namen = 0; // hard links: names that lead to this file

        bool normaleDatei() const { return art == Art::Datei; }
        bool gleicheDatei(const Eigenschaften &andere) const { return stand.gleicheDatei(andere.stand); }
        // No write permission bit at all: the owner marked the file read-only.
        bool schreibgeschuetzt() const { return (rechte & 0222) == 0; }
    };

    enum class Sperre { Lesen, Schreiben };

    virtual ~Dateisystem() = default;

    // Opens an existing file for reading and writing, shared with other programs. Never
    // creates, never waits on a FIFO or device.
    virtual int oeffnen(const QString &pfad);
    // Opens an existing file for reading only, under the same rules.
    virtual int lesendOeffnen(const QString &pfad);
    // Creates a file that must not exist yet (EEXIST otherwise, also for a link), open for
    // reading and writing; `rechte` are the permission bits, less the process's umask.
    virtual int neuErzeugen(const QString &pfad, unsigned rechte);
    // Creates a file without a name in the folder `ordner`, open for reading and writing, that
    // vanishes with its last descriptor; where the file system cannot, a new file whose name
    // is removed at once.
    virtual int unbenanntErzeugen(const QString &ordner);
    virtual long long lesen(int fd, void *ziel, std::size_t anzahl);
    virtual long long schreiben(int fd, const void *quelle, std::size_t anzahl);
    virtual long long suchen(int fd, std::int64_t position);
    // What the open file is.
    virtual int status(int fd, Eigenschaften &ziel);
    virtual int kuerzen(int fd, std::int64_t laenge);
    virtual int synchronisieren(int fd);
    // Starts writing `laenge` bytes from `von` on out to the disk and returns at once, so that a
    // later synchronisieren() finds less to wait for. A hint only: a failure changes nothing.
    virtual int ausschreibenAnstossen(int fd, std::int64_t von, std::int64_t laenge);
    // Writes `laenge` bytes from `von` on out to the disk and waits until they are there: the
    // data only, neither the file's metadata nor the disk's own cache (that is
    // synchronisieren()'s). A failure is one of the write-out, which the kernel then counts as
    // reported: a later synchronisieren() may not see it again. EINVAL, ENOSYS or ESPIPE where
    // the file system cannot.
    virtual int ausschreibenAbwarten(int fd, std::int64_t von, std::int64_t laenge);
    // Tells the system that `laenge` bytes from `von` on will not be read again soon, so that it
    // drops them from the page cache once they are on the disk. A hint only: a failure changes
    // nothing.
    virtual int zwischenspeicherFreigeben(int fd, std::int64_t von, std::int64_t laenge);
    virtual int schliessen(int fd);
    // Closes a descriptor that was kept only for the lock it holds: nothing was written through
    // it, so a failure loses nothing, and the caller does not report one.
    virtual int loslassen(int fd);
    // A second descriptor of the same open file: a lock taken through either lasts until both
    // are closed.
    virtual int verdoppeln(int fd);
    // Sets the permission bits of an open file exactly, umask aside.
    virtual int rechteSetzen(int fd, unsigned rechte);
    virtual int besitzerSetzen(int fd, unsigned besitzer, unsigned gruppe);
    // Copies every extended attribute of the file at `von` onto the open file `nach`.
    virtual int attributeUebertragen(const QString &von, int nach);
    // Takes a lock on the whole open file without waiting: EAGAIN while another instance of
    // this program holds a conflicting one, EBUSY while another program holds the file for
    // itself (a classic fcntl lock or an exclusive flock).
    virtual int sperren(int fd, Sperre art);
    // Takes an exclusive lock on the whole open file without waiting, as a sign that whoever
    // holds it still works with the file: EAGAIN while another open file holds one (also of
    // this process), ENOLCK, EINVAL or EOPNOTSUPP where the file system knows no such locks.
    virtual int festhalten(int fd);
    // Waits for that lock in the kernel's queue, behind whoever holds or waits for it, up to
    // `bis`: 0 once it is held, EAGAIN when `bis` passed first. A classic lock that appears
    // meanwhile is waited for as well; an exclusive flock found on getting the lock is EBUSY
    // (the lock is let go again).
    virtual int sperrenWarten(int fd, Sperre art, std::chrono::steady_clock::time_point bis);
    // What the file at `pfad` is; `folgen` follows symbolic links, else a link is described.
    virtual int eigenschaften(const QString &pfad, Eigenschaften &ziel, bool folgen);
    // The text of the symbolic link at `pfad`.
    virtual int verknuepfungLesen(const QString &pfad, QString &ziel);
    // Replaces `nach` by `von` in one step: at no moment is `nach` missing.
    virtual int umbenennen(const QString &von, const QString &nach);
    // Puts `von` at `nach` only while nothing stands there (EEXIST otherwise, also for a
    // dangling link), in one step; EINVAL or ENOSYS where the file system cannot.
    virtual int umbenennenOhneErsatz(const QString &von, const QString &nach);
    // A second name `nach` for the file at `von` (a hard link; `von` itself when a link).
    virtual int verknuepfen(const QString &von, const QString &nach);
    virtual int loeschen(const QString &pfad);
    // Moves what stands at `pfad` into the desktop's trash (the freedesktop trash), whence the
    // file manager can restore it; a link is moved, not what it points to. ENOTSUP where no
    // trash can be had for the path, or the move fails: the file then stays where it was.
    virtual int inPapierkorb(const QString &pfad);
    // Makes the empty file `nach` share all blocks of `von` (a reflink): EOPNOTSUPP, EXDEV or
    // EINVAL where the file system cannot.
    virtual int klonen(int von, int nach);
    // Copies up to `anzahl` bytes from `vonStelle` of `von` to `nachStelle` of `nach` inside the
    // kernel, file positions untouched; how many, 0 at the end of `von`. EXDEV, EINVAL, ENOSYS
    // or EOPNOTSUPP where the kernel cannot between these files.
    virtual long long bereichKopieren(int von, std::int64_t vonStelle, int nach, std::int64_t nachStelle,
                                      std::size_t anzahl);
    // The names in `ordner` that begin with `anfang` ("." and ".." never), in no order.
    virtual int ordnerLesen(const QString &ordner, const QString &anfang, QStringList &namen);
    // Makes a rename or delete in `ordner` durable.
    virtual int ordnerSynchronisieren(const QString &ordner);
    // The user the process acts as (its effective user id), who owns what it creates.
    virtual unsigned nutzer();

    // Built on the operations above.
    // Writes all `anzahl` bytes, however many calls it takes; `geschrieben` tells how many
    // reached the file. 0, a negated errno, or KeinPlatz when a write took no byte at all.
    static constexpr int KeinPlatz = 1;
    int allesSchreiben(int fd, const void *quelle, std::size_t anzahl, std::size_t &geschrieben);
    // Copies `laenge` bytes from `vonStelle` of `von` to `nachStelle` of `nach`: in the kernel
    // where it can, else read and written here. 0, a negated errno, or KeinPlatz; a source that
    // ends early gives -ENODATA. The file positions are left anywhere.
    int bereichUebertragen(int von, std::int64_t vonStelle, int nach, std::int64_t nachStelle, std::int64_t laenge);
    // Whether a file stands at `pfad`, following links.
    bool existiert(const QString &pfad);
    // Whether anything stands at `pfad`, a link (also a dangling one) included.
    bool belegt(const QString &pfad);
    bool istOrdner(const QString &pfad);
    // The path a chain of symbolic links at `pfad` ends in, whether that exists or not: the
    // file to create or replace so that every link stays a link. `pfad` itself when no link.
    // A link is followed only as the kernel's fs.protected_symlinks would follow it
    // (verknuepfungErlaubt), whatever the system's setting: EACCES otherwise.
    int endziel(const QString &pfad, QString &ziel);
    // What the file at `pfad` is, through links followed by the rule of endziel().
    int geschuetztFolgen(const QString &pfad, Eigenschaften &ziel);
    // Whether the link at `pfad`, described by `verknuepfung`, may be followed: in a folder
    // that is sticky and writable for everyone (/tmp), only a link of this user's or of the
    // folder's owner; anywhere else, any link. 0, -EACCES, or the failure to look at the folder.
    int verknuepfungErlaubt(const QString &pfad, const Eigenschaften &verknuepfung);

    static Dateisystem &aktuell();
    // Replaces the file system for tests; nullptr restores the real one.
    static void setzen(Dateisystem *ersatz);
};
