#pragma once

#include <QString>

// The exchange commands of tlm-katalog on the generated catalogue, to set beside the plain copy
// of the file: the export to CSV into a file, and the import of a CSV file of as many rows as
// the catalogue has records into a catalogue that does not exist yet and into a copy of the
// catalogue, the latter beside `cp` of its result with a flush. Registers its benchmarks;
// removes its files when it goes.
class Austauschmessung {
public:
    Austauschmessung(const QString &katalog, const QString &ordner, int wiederholungen);
    ~Austauschmessung();
    Austauschmessung(const Austauschmessung &) = delete;
    Austauschmessung &operator=(const Austauschmessung &) = delete;

    // Writes the import's source (not timed) and registers "export", "import", "importDazu"
    // and "kopieErgebnis".
    void registrieren();

private:
    void quelleSchreiben() const;

    QString m_katalog;
    QString m_export;
    QString m_quelle;
    QString m_ziel;
    QString m_dazu;     // a copy of the catalogue the import goes into
    QString m_ergebnis; // the copy of its result
    int m_wiederholungen;
};
