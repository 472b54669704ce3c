#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Every file operation of the store goes through this seam, so that tests can make any one of
// them fail. Results follow one rule: a negative value is the negated errno of the failure.
class Dateisystem {
public:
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
    virtual int umbenennen(const QByteArray &von, const QByteArray &nach);
    virtual int loeschen(const QByteArray &pfad);
    // Makes a rename or delete in `ordner` durable.
    virtual int ordnerSynchronisieren(const QByteArray &ordner);

    static Dateisystem &aktuell();
    // Replaces the file system for tests; nullptr restores the real one.
    static void setzen(Dateisystem *ersatz);
};
