#pragma once

#include <QString>

#include <cstddef>
#include <vector>

// Runs the measurements for each catalogue size in a child process of this program, one after
// the other, in a temporary folder that is removed afterwards, and prints the one table.
class Messreihe {
public:
    Messreihe(QString programm, std::vector<std::size_t> groessen, int wiederholungen, QString oberordner);

    // Returns the exit code for the program.
    int ausfuehren();

private:
    bool genugPlatz(const QString &ordner) const;

    QString m_programm;
    std::vector<std::size_t> m_groessen;
    int m_wiederholungen;
    QString m_oberordner;
};
