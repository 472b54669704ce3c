#pragma once

#include "cli/Werkzeugaufruf.h"

#include <QDate>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <ostream>

// Runs one Auftrag of tlm-katalog: results to standard output, failures in German to `fehler`,
// with the window's texts for failed file operations. Nothing is thrown.
class Katalogbefehle {
public:
    // Exit codes.
    static constexpr int Erfolg = 0;
    static constexpr int Fehlschlag = 1;   // also: pruefen found something
    static constexpr int Aufruffehler = 2; // also: pruefen could not read the file

    Katalogbefehle(std::ostream &fehler, QDate heute) : m_fehler(fehler), m_heute(heute) {}

    int ausfuehren(const Auftrag &auftrag);
    // The whole program: reads the arguments (without the program's name) and runs them.
    int ausfuehren(const QStringList &argumente);

    // The commands, one for each row of Befehlstabelle. Each reads its options from the
    // Auftrag first and throws Werkzeugaufruf::Ungueltig for a value it does not take.
    int exportieren(const Auftrag &auftrag);
    int importieren(const Auftrag &auftrag);
    int pruefen(const Auftrag &auftrag);
    int verdichten(const Auftrag &auftrag);
    int liste(const Auftrag &auftrag);
    int reparieren(const Auftrag &auftrag);
    // A torn end that export or liste did not deliver: told on `fehler`, the exit status.
    int fragmentMelden(const QString &katalog, std::size_t bytes);
    int bericht(const Auftrag &auftrag);

private:
    int befehl(const Auftrag &auftrag);
    int falscherAufruf(const Werkzeugaufruf::Ungueltig &fehler);
    void melden(const QString &text);

    std::ostream &m_fehler;
    QDate m_heute;
};
