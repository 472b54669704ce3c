#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Every file operation of the store goes through this seam, so that tests can make any one of
// them fail. Results follow one rule: a negative value is the negated errno of the failure.
class Dateisystem {
public:
    struct Eigenschaften {
        // Together they name the file itself, whatever path leads to it.
        std::uint64_t geraet = 0;
        std::uint64_t knoten = 0;
        unsigned rechte = 0;
        bool normaleDatei = false;

        bool gleicheDatei(const Eigenschaften &andere) const
        {
            return geraet == andere.geraet && knoten == andere.knoten;
        }
    };

    virtual ~Dateisystem() = default;

    // Opens an existing file for reading and writing, shared with other programs; fails with
    // EAGAIN while another program holds the file locked for itself.
    virtual int oeffnen(const QByteArray &pfad);
    // Opens for reading and writing, creating the file when missing; never truncates.
    virtual int erzeugen(const QByteArray &pfad);
    virtual long long lesen(int fd, void *ziel, std::size_t anzahl);
    virtual long long schreiben(int fd, const void *quelle, std::size_t anzahl);
    virtual long long suchen(int fd, std::int64_t position);
    virtual long long groesse(int fd);
    virtual int kuerzen(int fd, std::int64_t laenge);
    virtual int synchronisieren(int fd);
    virtual int schliessen(int fd);
    // Opens an existing file for reading only, under the same sharing rule as oeffnen().
    virtual int lesendOeffnen(const QByteArray &pfad);
    // Creates a file that must not exist yet (EEXIST otherwise), open for reading and writing;
    // `rechte` are the permission bits, less the process's umask.
    virtual int neuErzeugen(const QByteArray &pfad, unsigned rechte);
    // Sets the permission bits of an open file exactly, umask aside.
    virtual int rechteSetzen(int fd, unsigned rechte);
    // What the file at `pfad` is, following symbolic links.
    virtual int eigenschaften(const QByteArray &pfad, Eigenschaften &ziel);
    // The absolute path with every ".", ".." and symbolic link resolved; the file must exist.
    virtual int echterPfad(const QByteArray &pfad, QByteArray &ziel);
    // Replaces `nach` by `von` in one step: at no moment is `nach` missing.
    virtual int umbenennen(const QByteArray &von, const QByteArray &nach);
    virtual int loeschen(const QByteArray &pfad);
    // Makes a rename or delete in `ordner` durable.
    virtual int ordnerSynchronisieren(const QByteArray &ordner);

    static Dateisystem &aktuell();
    // Replaces the file system for tests; nullptr restores the real one.
    static void setzen(Dateisystem *ersatz);
};
