#pragma once

#include <QString>

// The exchange commands of tlm-katalog on the generated catalogue, to set beside the plain copy
// of the file: the export to CSV into a file, and the import of a CSV file of as many rows as
// the catalogue has records into a catalogue that does not exist yet. Registers its benchmarks;
// removes its files when it goes.
class Austauschmessung {
public:
    Austauschmessung(const QString &katalog, const QString &ordner, int wiederholungen);
    ~Austauschmessung();
    Austauschmessung(const Austauschmessung &) = delete;
    Austauschmessung &operator=(const Austauschmessung &) = delete;

    // Writes the import's source (not timed) and registers "export" and "import".
    void registrieren();

private:
    void quelleSchreiben() const;

    QString m_katalog;
    QString m_export;
    QString m_quelle;
    QString m_ziel;
    int m_wiederholungen;
};
