#pragma once

#include "store/TSatz.h"

#include <QString>

#include <cstdint>
#include <random>
#include <string>

// Writes catalogues that look like a grown collection: about 40 categories of very different
// size, program names of 3 to 30 characters of which many recur (versions, re-entries),
// descriptions of up to 255 characters over several lines (CR LF), 5 % of the records marked
// deleted. The same seed and count give the same file, byte for byte.
class KatalogGenerator {
public:
    explicit KatalogGenerator(std::uint64_t saat = 20240611);

    // Writes `anzahl` records to `pfad`, replacing the file. Throws std::runtime_error.
    void schreiben(const QString &pfad, std::size_t anzahl);

    // Whether `pfad` holds what schreiben(pfad, anzahl) writes with this seed, as far as its
    // size and its first records tell: for a kept catalogue before it is used again. Call on
    // a generator that has drawn nothing yet.
    bool istKatalog(const QString &pfad, std::size_t anzahl);

    // A category of middling size, for the category filter.
    static QString filterKategorie();
    // A word that stands in the descriptions of about 1 % of the records and nowhere else.
    static QString suchText();

private:
    TSatz satz();
    std::string kategorie();
    std::string programmName();
    std::string beschreibung();
    std::uint64_t zahl(std::uint64_t bis) { return m_zufall() % bis; }
    bool chance(double p) { return static_cast<double>(m_zufall() >> 11) * 0x1.0p-53 < p; }

    std::mt19937_64 m_zufall;
};
