#pragma once

#include "store/DateiFehler.h"
#include "store/TSatz.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// An open catalogue file: records of 423 bytes back to back, no header. One object lives for
// one command; its destructor closes the file also when the command fails. Every failure
// throws DateiFehler.
class KatalogDatei {
public:
    // Opens an existing catalogue for reading and writing, positioned at record 0.
    static KatalogDatei oeffnen(const QString &pfad);
    // Creates the catalogue, or truncates an existing one, to length 0.
    static void leerErzeugen(const QString &pfad);

    KatalogDatei(KatalogDatei &&anderes) noexcept;
    KatalogDatei(const KatalogDatei &) = delete;
    KatalogDatei &operator=(const KatalogDatei &) = delete;
    KatalogDatei &operator=(KatalogDatei &&) = delete;
    ~KatalogDatei();

    bool amEnde() const { return m_position >= m_groesse; }
    std::uint64_t anzahlSaetze() const { return static_cast<std::uint64_t>(m_groesse) / SatzGroesse; }
    std::uint64_t groesseInBytes() const { return static_cast<std::uint64_t>(m_groesse); }

    // Reads the record at the position; the position moves on by one record.
    void naechsterLesen(TSatz &satz);
    // Moves to the start of record `index`; past the end is allowed.
    void positionieren(std::uint64_t index);
    // Writes the record at the position, overwriting or appending; the position moves on.
    void schreiben(const TSatz &satz);
    // Makes what was written durable and closes the file.
    void schliessen();

private:
    KatalogDatei(QString pfad, int fd);
    [[noreturn]] void fehler(long long rc) const;
    std::optional<DateiFehler> bytesSchreiben(std::int64_t stelle, const char *daten, std::size_t &geschrieben);
    // A closed or moved-from file fails with 103 instead of acting on a stale descriptor.
    void offenPruefen() const;
    void pufferFuellen();

    QString m_pfad;
    int m_fd;
    std::int64_t m_position = 0;
    std::int64_t m_groesse = 0;
    bool m_geschrieben = false;

    // Records are read ahead in blocks: a view rebuild reads the whole file in order.
    std::vector<char> m_puffer;
    std::int64_t m_pufferAnfang = 0;
    std::int64_t m_pufferEnde = 0;
    bool m_nachSprung = false;
};
