#pragma once

#include <QString>

#include <cstddef>

// A new file beside a target, written in full and only then put in the target's place, in one
// step, so that the target is never missing and never half written. A temporary file that was
// not put in place is removed again, also when the command fails. Every failure throws
// DateiFehler, or Fehler for a target that must not be replaced.
class TempDatei {
public:
    // Creates "<target's name>.tmp-XXXXXX", new and empty, in the target's folder; the name
    // part is shortened where the whole would pass 255 bytes. Through a symbolic link, also a
    // dangling one, the target is the file the link points to, so that the link stays a link.
    // An existing target must be a regular file with a write permission bit and no second
    // name (hard link), which the replacement would split off; its owner and group, its
    // permission bits and its extended attributes pass to the replacement, or nothing is done.
    static TempDatei neben(const QString &ziel);

    TempDatei(TempDatei &&anderes) noexcept;
    TempDatei &operator=(TempDatei &&anderes) noexcept;
    TempDatei(const TempDatei &) = delete;
    TempDatei &operator=(const TempDatei &) = delete;
    ~TempDatei();

    const QString &pfad() const { return m_pfad; }
    // The file the replacement goes to: the target, past every link.
    const QString &ziel() const { return m_ziel; }

    // Writes all `anzahl` bytes at the end of what was written so far.
    void schreiben(const char *daten, std::size_t anzahl);
    // Makes the content durable and closes the file.
    void abschliessen();
    // Renames the file onto the target. A failure leaves the target as it was and removes the
    // temporary file.
    void anStelleDesZiels();

private:
    TempDatei(QString pfad, QString ziel, int fd);
    void eigenschaftenUebernehmen(const QString &von, unsigned besitzer, unsigned gruppe, unsigned rechte);
    void entfernen() noexcept;

    QString m_pfad;
    QString m_ziel;
    int m_fd = -1;
    bool m_vorhanden = false;
};
