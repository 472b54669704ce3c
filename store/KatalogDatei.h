#pragma once

#include "store/DateiFehler.h"
#include "store/Dateistand.h"
#include "store/Schreibfolge.h"
#include "store/TSatz.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An open catalogue file: records of 423 bytes back to back, no header. One object lives for
// one command and holds the catalogue's lock for as long (shared for reading, exclusive for
// writing); its destructor closes the file also when the command fails. Every failure throws
// DateiFehler.
//
// The static functions are whole commands on a path: each opens, locks, acts and closes.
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

    // Creates a new, empty catalogue: a regular file with the permission bits a new file gets;
    // through a symbolic link, the file the link points to. False when a file stood there meanwhile: nothing was created.
    // The catalogue appears in one step, or not at all; nothing is ever removed at the path.
    [[nodiscard]] static bool erzeugen(const QString &pfad);
    // Record `index`, when the path still leads to the file `kennung` names and that file
    // holds such a record; otherwise the catalogue was changed behind the view: nullopt.
    static std::optional<TSatz> satzLesen(const QString &pfad, std::uint64_t index, const Dateistand &kennung);
    // Overwrites record `index` with `neu`, when the path still leads to the file `kennung`
    // names, that file holds record `index`, and the record still holds exactly the bytes
    // `erwartet` (what was read before the user changed it). False: nothing was written.
    [[nodiscard]] static bool satzSchreiben(const QString &pfad, std::uint64_t index, const TSatz &erwartet,
                                            const TSatz &neu, const Dateistand &kennung);
    // Appends the record after the last whole record of the file as it is now, over a trailing
    // fragment; its index.
    static std::uint64_t anhaengen(const QString &pfad, const TSatz &satz);
    // The same two commands, telling besides whether the file stood exactly at `ansicht` before
    // the write and how it stands after it (see Schreibfolge). Only a catalogue is written (see
    // Katalogerkennung): `geprueft` is a stand at which the whole file was seen to be one, by the
    // view's rebuild; when the file stands exactly so under the lock, it is not read again,
    // otherwise it is checked in full first.
    //
    // The append goes where the original design puts it, right after the last whole record,
    // over a trailing fragment; but only over the fragment the user was shown: `gezeigtesFragment`
    // (the bytes the view read after its last whole record) in the same file after as many whole
    // records. Any other fragment (one that came after the view was read) stays untouched: nothing
    // is written and nullopt returned, so that the view is rebuilt and the user told.
    [[nodiscard]] static bool satzSchreiben(const QString &pfad, std::uint64_t index, const TSatz &erwartet,
                                            const TSatz &neu, const Dateistand &ansicht, const Dateistand &geprueft,
                                            Schreibfolge &folge);
    [[nodiscard]] static std::optional<std::uint64_t> anhaengen(const QString &pfad, const TSatz &satz,
                                                                const Dateistand &ansicht, const Dateistand &geprueft,
                                                                std::string_view gezeigtesFragment,
                                                                Schreibfolge &folge);
    // Whether a file stands at `pfad` (through links). A path that cannot be looked at fails.
    static bool existiert(const QString &pfad);
    // The size of the file at `pfad` in bytes, 0 when there is none.
    static std::int64_t groesse(const QString &pfad);
    // How the file at `pfad` (through links) stands now, without opening it; nothing when no
    // file is there. A path that cannot be looked at fails.
    static std::optional<Dateistand> standVon(const QString &pfad);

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
    // Makes what was written durable and closes the file.
    void schliessen();

private:
    KatalogDatei(QString pfad, int fd);
    [[noreturn]] void fehler(long long rc) const;
    bool oeffnenAbschliessen(Zugriff zugriff);
    // Checks the whole file (see Katalogerkennung) unless it stands exactly at `geprueft`.
    void alsKatalogBestaetigen(const Dateistand &geprueft);
    std::optional<DateiFehler> satzBytesSchreiben(std::int64_t stelle, const TSatz &satz, std::size_t &geschrieben);
    // A closed or moved-from file fails with 103 instead of acting on a stale descriptor.
    void offenPruefen() const;
    void pufferFuellen();
    // The bytes from `anfang` to the end of the file.
    std::string restLesen(std::int64_t anfang);
    // Writes a fragment's bytes back at `stelle` after a failed append over it.
    void fragmentZurueck(std::int64_t stelle, const std::string &fragment) noexcept;
    // schliessen(), but reads the file's stand between making it durable and closing it.
    Dateistand schliessenMitStand();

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
