#pragma once

#include <QString>

#include <cstddef>
#include <vector>

// Runs the measurements for each catalogue size in a child process of this program, one after
// the other, in a temporary folder that is removed afterwards, and prints the one table. The
// window is measured on the xcb platform on an X server of the benchmark's own (or the display
// it is given), offscreen only when no X server can be had; on X the start of the program is
// measured too, beside that of an empty Qt main window.
class Messreihe {
public:
    struct Auftrag {
        std::vector<std::size_t> groessen;
        int wiederholungen = 5;
        QString oberordner;    // the temporary folder goes in here
        bool behalten = false; // the catalogues are kept in `oberordner` for the next run
        QString anzeige;       // an X display to measure on; empty: one of the benchmark's own
        bool nurVorbereiten = false;
        bool nurStart = false; // only the start, no catalogue
    };

    Messreihe(QString programm, Auftrag auftrag);

    // Returns the exit code for the program.
    int ausfuehren();

private:
    bool genugPlatz(const QString &ordner) const;

    QString m_programm;
    Auftrag m_auftrag;
};
