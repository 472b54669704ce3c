#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

// A short text as it lies in a catalogue record: one length byte, then the capacity's worth of
// Windows-1252 characters of which the first `Laenge` carry the text. The bytes after the text
// carry no meaning.
#pragma pack(push, 1)
template <std::size_t N>
struct KurzText {
    static constexpr std::size_t Kapazitaet = N;

    // A fresh record holds empty texts rather than whatever lay in memory.
    std::uint8_t Laenge = 0;
    char Zeichen[N] = {};

    // A length byte beyond the capacity (a damaged or foreign file) is read as the capacity.
    std::size_t laenge() const { return Laenge > N ? N : Laenge; }
    std::string_view bytes() const { return {Zeichen, laenge()}; }
    QString text() const;

    // Stores `text` cut to the capacity. Characters the code page cannot hold must have been
    // refused before (see Zeichensatz::speicherbar); they would arrive as '?'.
    void setzen(const QString &text);
    void setzenBytes(std::string_view roh);
    bool operator==(std::string_view roh) const { return bytes() == roh; }
};

// One software record of a catalogue file, 423 bytes, exactly as on disk.
struct TSatz {
    KurzText<30> Kategorie;
    KurzText<30> ProgrammName;
    KurzText<255> Beschreibung;
    KurzText<30> Betriebssystem;
    KurzText<15> Version;
    KurzText<30> Quelle;
    KurzText<15> Preis;
    KurzText<10> Datum;

    // The category that marks a record as deleted.
    static constexpr std::string_view Loeschmarke = "~L~";
    bool istGeloescht() const { return Kategorie == Loeschmarke; }
};
#pragma pack(pop)

static_assert(sizeof(TSatz) == 423, "a catalogue record is 423 bytes");
static_assert(offsetof(TSatz, Kategorie) == 0);
static_assert(offsetof(TSatz, ProgrammName) == 31);
static_assert(offsetof(TSatz, Beschreibung) == 62);
static_assert(offsetof(TSatz, Betriebssystem) == 318);
static_assert(offsetof(TSatz, Version) == 349);
static_assert(offsetof(TSatz, Quelle) == 365);
static_assert(offsetof(TSatz, Preis) == 396);
static_assert(offsetof(TSatz, Datum) == 412);

inline constexpr std::size_t SatzGroesse = sizeof(TSatz);
