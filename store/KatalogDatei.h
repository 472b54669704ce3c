#pragma once

#include "store/DateiFehler.h"
#include "store/Dateistand.h"
#include "store/TSatz.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// An open catalogue file: records of 423 bytes back to back, no header. One object lives for
// one command and holds the catalogue's lock for as long (shared for reading, exclusive for
// writing); its destructor closes the file also when the command fails. Every failure throws
// DateiFehler. The whole commands on a path that open one for their time are Dateibefehle.
class KatalogDatei {
public:
    enum class Zugriff {
        // Only reads, under a shared lock: opened read-only, so a file without write permission
        // or on read-only media is read as well (export, liste, pruefen).
        Lesen,
        // Reads what a writing program is to change (the window's view, a compaction's first
        // pass), under a shared lock, opened for reading and writing: only a regular file with a
        // write permission bit is such a catalogue.
        Bearbeiten,
        // Writes, under an exclusive lock; the same files as Bearbeiten.
        Schreiben
    };

    // Opens an existing catalogue, positioned at record 0. Anything but a regular file, and for
    // Bearbeiten and Schreiben a file without write permission, is refused with
    // "Dateizugriff verweigert" before anything is read or written.
    static KatalogDatei oeffnen(const QString &pfad, Zugriff zugriff = Zugriff::Bearbeiten);

    KatalogDatei(KatalogDatei &&anderes) noexcept;
    KatalogDatei(const KatalogDatei &) = delete;
    KatalogDatei &operator=(const KatalogDatei &) = delete;
    KatalogDatei &operator=(KatalogDatei &&) = delete;
    ~KatalogDatei();

    bool amEnde() const { return m_position >= m_groesse; }
    std::uint64_t anzahlSaetze() const { return static_cast<std::uint64_t>(m_groesse) / SatzGroesse; }
    std::uint64_t groesseInBytes() const { return static_cast<std::uint64_t>(m_groesse); }
    // The bytes after the last whole record: a torn end (a copy cut short, a write cut off).
    std::size_t fragmentGroesse() const { return static_cast<std::size_t>(groesseInBytes() % SatzGroesse); }
    // The file as it stood when it was opened and locked.
    const Dateistand &stand() const { return m_stand; }
    // The open file as it stands now: changed since the open only by a program that takes no
    // lock, or through this object.
    Dateistand standJetzt() const;

    // Reads the record at the position; the position moves on by one record.
    void naechsterLesen(TSatz &satz);
    // Reads up to `hoechstens` whole records from the position into `ziel`, back to back, and
    // moves on by as many; 0 after the last whole record, a trailing fragment left to
    // fragmentLesen(). A file that ends before the size it had at the open fails as
    // naechsterLesen() does.
    std::size_t saetzeLesen(char *ziel, std::size_t hoechstens);
    // The bytes after the last whole record (the file's size mod 423), read at once.
    std::string fragmentLesen();
    // Moves to the start of record `index`; past the end is allowed.
    void positionieren(std::uint64_t index);
    // Writes the record at the position, overwriting or appending; the position moves on.
    void schreiben(const TSatz &satz);
    // Cuts the trailing fragment off: the file ends after its last whole record.
    void fragmentAbschneiden();
    // Checks the whole file (see Katalogerkennung) unless it stands exactly at `geprueft`.
    void alsKatalogBestaetigen(const Dateistand &geprueft);
    // Makes what was written durable and closes the file.
    void schliessen();
    // schliessen(), but tells how the file stands once what was written is durable.
    Dateistand schliessenMitStand();

private:
    KatalogDatei(QString pfad, int fd);
    [[noreturn]] void fehler(long long rc) const;
    bool oeffnenAbschliessen(Zugriff zugriff);
    std::optional<DateiFehler> satzBytesSchreiben(std::int64_t stelle, const TSatz &satz, std::size_t &geschrieben);
    // A closed or moved-from file fails with 103 instead of acting on a stale descriptor.
    void offenPruefen() const;
    void pufferFuellen();
    // The bytes from `anfang` to the end of the file.
    std::string restLesen(std::int64_t anfang);
    // Writes a fragment's bytes back at `stelle` after a failed append over it.
    void fragmentZurueck(std::int64_t stelle, const std::string &fragment) noexcept;

    QString m_pfad;
    int m_fd;
    std::int64_t m_position = 0;
    std::int64_t m_groesse = 0;
    Dateistand m_stand;
    bool m_geschrieben = false;

    // Records are read ahead in blocks: a view rebuild reads the whole file in order.
    std::vector<char> m_puffer;
    std::int64_t m_pufferAnfang = 0;
    std::int64_t m_pufferEnde = 0;
    bool m_nachSprung = false;
};
