#pragma once

#include "store/TempDatei.h"

#include <QString>

#include <optional>

// Compaction of a catalogue, in two steps with the user's message between them: the first
// writes the records not marked deleted to a new file beside the catalogue, the second puts that
// file in the catalogue's place in one step. Until then, and after any failure, the catalogue is
// as it was. A Verdichtung dropped without ersetzen() removes its file. Failures throw
// DateiFehler.
class Verdichtung {
public:
    // Step 1. Empty when the catalogue holds no whole record; then nothing has been created.
    [[nodiscard]] static std::optional<Verdichtung> vorbereiten(const QString &katalog);
    // Step 2.
    void ersetzen();

    Verdichtung(Verdichtung &&) noexcept = default;
    Verdichtung &operator=(Verdichtung &&) noexcept = default;
    Verdichtung(const Verdichtung &) = delete;
    Verdichtung &operator=(const Verdichtung &) = delete;
    ~Verdichtung() = default;

private:
    explicit Verdichtung(TempDatei temp);

    TempDatei m_temp;
};
