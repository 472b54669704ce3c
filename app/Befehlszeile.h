#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of the program: `tlm [Katalog]`, `--help`, `--version`. It is read
// before a window opens: help, version and a wrong call are answered on the terminal, and the
// program ends without a window.
class Befehlszeile {
public:
    // Exit status of a wrong call (unknown option, more than one path).
    static constexpr int Aufruffehler = 2;

    struct Ergebnis {
        bool fensterOeffnen = true; // false: the program ends at once with `rueckgabe`
        int rueckgabe = 0;
        QString katalog; // absolute path to open as "Öffnen..." would; empty: none
        QString ausgabe; // for standard output
        QString fehler;  // for standard error
    };

    // `argumente` as QCoreApplication::arguments() gives them, the program's name first.
    static Ergebnis auswerten(const QStringList &argumente);

    static QString aufruf(const QString &programm);
    static QString version();
};
