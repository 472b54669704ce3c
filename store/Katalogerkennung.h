#pragma once

#include "store/Fehler.h"
#include "store/TSatz.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

class KatalogDatei;

// Whether a file is a catalogue: in every whole record, each of the eight fields holds a length
// byte within the field's capacity, and the bytes after the last whole record (the size mod
// 423) are the beginning of such a record, each length byte among them within its capacity.
// A text, a CSV or anything else a user may name by mistake fails this at once and is never
// written. The verdict names the first place that fails, in file order.
class Katalogerkennung {
public:
    static constexpr int KeinFeld = -1;

    // The first field of the record at `satz` whose length byte lies within the first `laenge`
    // bytes and passes its capacity; KeinFeld when there is none.
    static int fehlerhaftesFeld(const char *satz, std::size_t laenge = SatzGroesse);
    static bool gueltig(const TSatz &satz) { return fehlerhaftesFeld(reinterpret_cast<const char *>(&satz)) < 0; }
    // The field's name as the exchange formats spell it.
    static QString feldname(int feld);

    // Takes `anzahl` whole records lying back to back at `bytes`, the first being record
    // `erster`. Records after a place already found are not looked at.
    void saetzeAufnehmen(const char *bytes, std::size_t anzahl, std::uint64_t erster);
    // Takes the bytes after the last whole record, which is record `index - 1`.
    void fragmentAufnehmen(std::string_view bytes, std::uint64_t index);
    // Takes the verdict of a check of the records that follow the ones this check took.
    void anschliessen(const Katalogerkennung &spaeter);

    bool katalog() const { return m_feld == KeinFeld; }
    // Where the file first fails to be a catalogue, in German; empty for a catalogue.
    QString stelle() const;

    // Reads the open file from its first record to its end, stopping at the first place that
    // fails. Throws DateiFehler when reading fails; the file's position is left anywhere.
    static Katalogerkennung pruefen(KatalogDatei &datei);
    // Throws keinKatalog(pfad) unless the open file is a catalogue. The one check every
    // command makes before it writes into an existing file.
    static void sicherstellen(KatalogDatei &datei, const QString &pfad);
    static Fehler keinKatalog(const QString &pfad);

private:
    int m_feld = KeinFeld;
    std::uint64_t m_satz = 0;
    bool m_imFragment = false;
    std::size_t m_fragmentBytes = 0;
};
