#pragma once

#include "store/Katalogerkennung.h"
#include "store/TSatz.h"
#include "view/GrosseSeiten.h"
#include "view/Namensverzeichnis.h"
#include "view/Volltextsuche.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

class KatalogDatei;

// What a view rebuild gathers from one run of records, on a thread of its own: each distinct
// name and category once, and per record the ids of its name and category. Nothing is decoded
// and nothing is allocated per record.
class Teilaufbau {
public:
    static constexpr std::uint32_t Geloescht = UINT32_MAX; // the category of a marked record
    static constexpr std::uint32_t Treffer = 1u << 31;     // set in the category: the search hit

    // The run begins at record `erster`; with `suche`, each record is searched as well. The
    // large arrays come from `vorrat`, if given.
    Teilaufbau(std::uint32_t erster, const Volltextsuche *suche, Speichervorrat *vorrat = nullptr);

    // Room for `saetze` records, of which about as many distinct names may come, and the block
    // they are read into.
    void reservieren(std::size_t saetze);
    // Takes `saetze` whole records lying back to back at `bytes`.
    void aufnehmen(const char *bytes, std::size_t saetze);
    // Takes one record at `index`; records skipped before it count as marked.
    void aufnehmen(const TSatz &satz, std::uint32_t index);
    // Reads records from `datei`, positioned at the run's first, up to record `bis` (or its
    // end) and takes them; calls into the file system only under `dateisystem`. Makes room
    // first unless reservieren() did. Any failure is kept in `fehler`; the records before the
    // block that failed are taken.
    void lesen(KatalogDatei &datei, std::uint64_t bis, std::mutex &dateisystem);

    // A record's category and name as its bytes in the file hold them.
    static std::string_view kategorieVon(const char *satz);
    static std::string_view nameVon(const char *satz);

    std::uint32_t erster() const { return m_erster; }
    std::size_t anzahl() const { return kategorie.size(); }

    Namensverzeichnis namen;
    Namensverzeichnis kategorien;         // id 0 is "Alles"
    GrossesFeld<std::uint32_t> name;      // per record of the run
    GrossesFeld<std::uint32_t> kategorie; // per record: Geloescht, or the id with Treffer
    std::exception_ptr fehler;
    // Whether the records lesen() read are those of a catalogue, seen on the way.
    Katalogerkennung erkennung;

private:
    void satzAufnehmen(const char *satz, std::uint32_t namensStreuwert);

    std::uint32_t m_erster;
    const Volltextsuche *m_suche;
    std::unique_ptr<char[]> m_block;
};
