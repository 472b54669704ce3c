/*
 * Turns one run of raw catalogue records into two parallel arrays, the name ids and the category
 * ids, with one entry per record. lesen() fetches a block under the shared file system lock and
 * passes it to aufnehmen(), which gets the names' hashes group by group and lets satzAufnehmen()
 * append the ids. Marked records get an entry too, so that entry i belongs to record m_erster + i.
 */
#include "view/Teilaufbau.h"

#include "store/KatalogDatei.h"
#include "store/Zeichensatz.h"
#include "view/Ansicht.h"

#include <cstddef>
#include <cstring>
#include <memory>

namespace {

// With records of 423 bytes this gives 2478 records, 1048194 bytes.
constexpr std::size_t BlockSaetze = (1u << 20) / SatzGroesse; // whole records in about 1 MiB
// Records go in by groups: the directory's slots of a whole group are asked for before the
// first is needed, so that the memory fetches overlap instead of queueing.
constexpr std::size_t Gruppe = 16;

std::string_view feld(const char *satz, std::size_t stelle, std::size_t kapazitaet)
{
    // Read as unsigned, because a length of 200 would be negative in a signed char. The cap keeps
    // the view inside the field when the byte claims more.
    const auto laenge = static_cast<unsigned char>(satz[stelle]);
    return {satz + stelle + 1, laenge > kapazitaet ? kapazitaet : laenge};
}

} // namespace

std::string_view Teilaufbau::kategorieVon(const char *satz)
{
    return feld(satz, offsetof(TSatz, Kategorie), decltype(TSatz::Kategorie)::Kapazitaet);
}

std::string_view Teilaufbau::nameVon(const char *satz)
{
    return feld(satz, offsetof(TSatz, ProgrammName), decltype(TSatz::ProgrammName)::Kapazitaet);
}

Teilaufbau::Teilaufbau(std::uint32_t erster, const Volltextsuche *suche, Speichervorrat *vorrat)
    : namen(vorrat), name(GrosseSeiten<std::uint32_t>(vorrat)), kategorie(GrosseSeiten<std::uint32_t>(vorrat)),
      m_erster(erster), m_suche(suche)
{
    // Must be the first entry, so that it gets id 0.
    kategorien.aufnehmen(Zeichensatz::kodieren(Ansicht::Alles));
}

void Teilaufbau::reservieren(std::size_t saetze)
{
    // The bytes are only reserved: memory not written to costs nothing.
    namen.reservieren(saetze, saetze * decltype(TSatz::ProgrammName)::Kapazitaet);
    name.reserve(saetze);
    kategorie.reserve(saetze);
    m_block = std::make_unique<char[]>(BlockSaetze * SatzGroesse);
}

void Teilaufbau::satzAufnehmen(const char *satz, std::uint32_t namensStreuwert)
{
    const std::string_view kat = kategorieVon(satz);
    // Tested first: a marked record adds no name or category and is not searched.
    if (kat == TSatz::Loeschmarke) {
        name.push_back(0);
        kategorie.push_back(Geloescht);
        return;
    }
    name.push_back(namen.aufnehmen(nameVon(satz), namensStreuwert));
    std::uint32_t id = kategorien.aufnehmen(kat);
    // The hit shares the word with the id: 5 becomes 0x80000005. Geloescht has this bit set as
    // well, so compare with it before testing Treffer.
    if (m_suche && m_suche->trifft(satz))
        id |= Treffer;
    kategorie.push_back(id);
}

void Teilaufbau::aufnehmen(const char *bytes, std::size_t saetze)
{
    std::uint32_t streuwert[Gruppe];
    for (std::size_t anfang = 0; anfang < saetze; anfang += Gruppe) {
        const std::size_t n = std::min(Gruppe, saetze - anfang);
        const char *satz = bytes + anfang * SatzGroesse;
        for (std::size_t i = 0; i < n; ++i)
            streuwert[i] = namen.vormerken(nameVon(satz + i * SatzGroesse));
        for (std::size_t i = 0; i < n; ++i)
            satzAufnehmen(satz + i * SatzGroesse, streuwert[i]);
    }
}

void Teilaufbau::aufnehmen(const TSatz &satz, std::uint32_t index)
{
    // With m_erster 100 and three records taken, index 105 first adds entries for 103 and 104.
    while (m_erster + anzahl() < index) {
        name.push_back(0);
        kategorie.push_back(Geloescht);
    }
    const char *bytes = reinterpret_cast<const char *>(&satz);
    satzAufnehmen(bytes, Namensverzeichnis::streuwert(nameVon(bytes)));
}

void Teilaufbau::lesen(KatalogDatei &datei, std::uint64_t bis, std::mutex &dateisystem)
{
    try {
        if (!m_block)
            reservieren(static_cast<std::size_t>(std::min<std::uint64_t>(bis, datei.anzahlSaetze()) - m_erster));
        char *const block = m_block.get();
        for (std::uint64_t index = m_erster; index < bis;) {
            std::size_t saetze = 0;
            {
                // Held for the read alone, so that other threads can read while this one takes its
                // block.
                const std::lock_guard<std::mutex> sperre(dateisystem);
                saetze = datei.saetzeLesen(block,
                                           static_cast<std::size_t>(std::min<std::uint64_t>(BlockSaetze, bis - index)));
            }
            // The file ended before `bis`; index would no longer advance.
            if (saetze == 0)
                break;
            aufnehmen(block, saetze);
            erkennung.saetzeAufnehmen(block, saetze, index);
            index += saetze;
        }
    } catch (...) {
        fehler = std::current_exception();
    }
    // Not needed any more; freed before the names are ranked, when memory use is highest.
    m_block.reset();
}
