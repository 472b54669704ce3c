#pragma once

#include <QString>

#include <cstddef>
#include <ostream>

class TTLM_Formular;

// The measurements at one catalogue size, in a process of their own so that the peak memory
// belongs to this size alone. Generates the catalogue into `ordner`, measures on the real main
// window and writes one line "key value" per result; removes its files again.
class Messlauf {
public:
    Messlauf(QString ordner, std::size_t saetze, int wiederholungen);

    // Returns false when a command failed or a measurement could not be made.
    bool ausfuehren(std::ostream &aus);

private:
    void fensterMessungen(TTLM_Formular &fenster);
    void dateiMessungen();
    void grenzMessung();

    QString m_ordner;
    std::size_t m_saetze;
    int m_wiederholungen;
    QString m_katalog;
};
