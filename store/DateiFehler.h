#pragma once

#include "store/Fehler.h"

// A failed file operation, with the number that chooses its German text.
class DateiFehler : public Fehler {
public:
    // Numbers of the record layer itself.
    static constexpr int LesenHinterEnde = 100;
    static constexpr int ZuWenigSpeicher = 101;
    static constexpr int NichtGeoeffnet = 103;

    DateiFehler(int nummer, QString text);

    // The failure of a system call that set `fehlercode` (an errno value) on `pfad`.
    static DateiFehler ausSystemfehler(int fehlercode, const QString &pfad);
    // The failure of a write on `pfad` that returned `rc`: a negated errno, or
    // Dateisystem::KeinPlatz when the disk took no byte at all.
    static DateiFehler ausSchreibfehler(int rc, const QString &pfad);
    static DateiFehler ausNummer(int nummer);

    // The German text for one of the numbers the record layer reports.
    static QString textFuer(int nummer);

    int nummer() const { return m_nummer; }

private:
    int m_nummer;
};
