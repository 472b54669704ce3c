#pragma once

#include <QString>

#include <cstddef>

// A new file beside a target, written in full and only then put in the target's place, in one
// step, so that the target is never missing and never half written. A temporary file that was
// not put in place is removed again, also when the command fails. Every failure throws
// DateiFehler.
class TempDatei {
public:
    // Creates "<target's name>.tmp-XXXXXX", new and empty, in the folder of the file that `ziel`
    // leads to: a symbolic link is followed, so that the file itself is replaced, not the link.
    // The replacement keeps an existing target's permission bits.
    static TempDatei neben(const QString &ziel);

    TempDatei(TempDatei &&anderes) noexcept;
    TempDatei &operator=(TempDatei &&anderes) noexcept;
    TempDatei(const TempDatei &) = delete;
    TempDatei &operator=(const TempDatei &) = delete;
    ~TempDatei();

    const QString &pfad() const { return m_pfad; }

    // Writes all `anzahl` bytes at the end of what was written so far.
    void schreiben(const char *daten, std::size_t anzahl);
    // Makes the content durable and closes the file.
    void abschliessen();
    // Renames the file onto the target. A failure leaves the target as it was and removes the
    // temporary file.
    void anStelleDesZiels();

private:
    TempDatei(QString pfad, QString ziel, int fd);
    void entfernen() noexcept;

    QString m_pfad;
    QString m_ziel;
    int m_fd = -1;
    bool m_vorhanden = false;
};
