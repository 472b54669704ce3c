#pragma once

#include <QString>

#include <cstddef>
#include <ostream>

class TTLM_Formular;

// The measurements at one catalogue size, in a process of their own so that the peak memory
// belongs to this size alone. Generates the catalogue into `ordner`, measures on the real main
// window and writes one line "key min median max" per result; removes its files again.
// Given a folder `vorrat`, the catalogue is made there once, kept for later runs and copied
// into `ordner` for the commands to change.
class Messlauf {
public:
    Messlauf(QString ordner, std::size_t saetze, int wiederholungen, QString vorrat = {});

    // Returns false when a command failed or a measurement could not be made.
    bool ausfuehren(std::ostream &aus);
    // Only makes sure the kept catalogue is there; false when it cannot be written.
    bool vorbereiten();

    // Where the catalogue of `saetze` records is kept in `vorrat`.
    static QString vorlage(const QString &vorrat, std::size_t saetze);

private:
    void vorlageBereitstellen();
    void fensterMessungen(TTLM_Formular &fenster);
    void dateiMessungen();
    void grenzMessung();

    QString m_ordner;
    std::size_t m_saetze;
    int m_wiederholungen;
    QString m_vorrat;
    QString m_katalog;
};
