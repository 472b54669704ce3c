#pragma once

#include "store/Dateistand.h"
#include "store/TempDatei.h"
#include "store/Wiederherstellung.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class KatalogDatei;

// Compaction of a catalogue, in two steps with the user's message between them: the first
// writes the records not marked deleted to a new file beside the catalogue, the second puts that
// file in the catalogue's place in one step, keeping the replaced file beside it as its backup
// (see Sicherungskopie). Until then, and after any failure, the catalogue is as it was. A Verdichtung dropped without ersetzen() removes its file. Failures throw
// DateiFehler (or Fehler, for a catalogue that must not be replaced, or a file that is no
// catalogue: see Katalogerkennung).
class Verdichtung {
public:
    // Step 1. Empty when the catalogue holds no whole record; then nothing has been created.
    [[nodiscard]] static std::optional<Verdichtung> vorbereiten(const QString &katalog);
    // Step 2, under the catalogue's exclusive lock. When the catalogue changed since step 1 (a
    // record appended or marked by another instance meanwhile), step 1 runs again first, so
    // that only marked records are dropped. The backup is made right before the rename; when
    // it cannot be, nothing is replaced. What puts the backup back, for an undo.
    Wiederherstellung ersetzen();

    // How many marked records the compaction drops.
    std::uint64_t entfernt() const { return m_entfernt; }
    // The bytes after the last whole record (a torn end), which the compaction drops as well,
    // keeping them beside the catalogue (see Restabtrennung) right before the new file takes
    // its place.
    std::size_t fragmentGroesse() const { return m_fragment.size(); }
    // Where ersetzen() kept the fragment; empty when there was none.
    const QString &fragmentSicherung() const { return m_fragmentSicherung; }

    Verdichtung(Verdichtung &&) noexcept = default;
    Verdichtung &operator=(Verdichtung &&) noexcept = default;
    Verdichtung(const Verdichtung &) = delete;
    Verdichtung &operator=(const Verdichtung &) = delete;
    ~Verdichtung() = default;

private:
    Verdichtung(QString katalog, TempDatei temp, const Dateistand &stand, std::uint64_t entfernt);
    // Writes the records of `datei` not marked deleted into a new file beside the catalogue.
    // `fragment` learns the bytes after the last whole record, which are not copied.
    static TempDatei lebendeKopieren(KatalogDatei &datei, const QString &katalog, std::uint64_t &entfernt,
                                     std::string &fragment);

    QString m_katalog;
    TempDatei m_temp;
    Dateistand m_stand; // the catalogue as step 1 read it
    std::uint64_t m_entfernt = 0;
    std::string m_fragment;
    QString m_fragmentSicherung;
};
