// Measures the real window (opening, rebuilds, the store commands), the file commands and the
// start of the program on generated catalogues of 10 000, 100 000 and 1 000 000 records (or
// 10 000 000, asked for) and prints one table. Timings are reported, never judged.
//
//   tlm_bench [--saetze 10000,100000,1000000] [--wiederholungen 5] [--ordner DIR]
//             [--anzeige :N] [--vorbereiten] [--nur-start]
//
// --ordner DIR   the catalogues are made in DIR once and kept there for the next run, which
//                uses them again once it has checked them; without it, in a temporary folder.
// --anzeige :N   measure on this X display; without it, on an Xvfb of the benchmark's own.
// --vorbereiten  only make the catalogues in DIR, measure nothing.
// --nur-start    only measure the start of the program against the empty window.

#include "bench/Messlauf.h"
#include "bench/Messreihe.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Aufruf {
    Messreihe::Auftrag auftrag{{10000, 100000, 1000000}, 5, QDir::tempPath(), false, {}, false};
    std::size_t lauf = 0; // set in a child: the one size it measures
    QString vorrat;       // in a child: where the kept catalogue is
};

bool lesen(int argc, char **argv, Aufruf &a)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--vorbereiten") {
            a.auftrag.nurVorbereiten = true;
            continue;
        }
        if (name == "--nur-start") {
            a.auftrag.nurStart = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const std::string wert = argv[++i];
        try {
            if (name == "--saetze") {
                a.auftrag.groessen.clear();
                for (std::size_t anfang = 0; anfang <= wert.size();) {
                    const std::size_t ende = std::min(wert.find(',', anfang), wert.size());
                    a.auftrag.groessen.push_back(std::stoull(wert.substr(anfang, ende - anfang)));
                    anfang = ende + 1;
                }
            } else if (name == "--wiederholungen") {
                a.auftrag.wiederholungen = std::max(1, std::stoi(wert));
            } else if (name == "--ordner") {
                a.auftrag.oberordner = QString::fromLocal8Bit(wert.c_str());
                a.auftrag.behalten = true;
            } else if (name == "--anzeige") {
                a.auftrag.anzeige = QString::fromLocal8Bit(wert.c_str());
            } else if (name == "--vorrat") {
                a.vorrat = QString::fromLocal8Bit(wert.c_str());
            } else if (name == "--lauf") {
                a.lauf = std::stoull(wert);
            } else {
                return false;
            }
        } catch (const std::exception &) {
            return false;
        }
    }
    return !a.auftrag.groessen.empty() && (!a.auftrag.nurVorbereiten || a.auftrag.behalten);
}

} // namespace

int main(int argc, char **argv)
{
    Aufruf aufruf;
    if (!lesen(argc, argv, aufruf)) {
        std::cerr << "usage: tlm_bench [--saetze 10000,100000,1000000] [--wiederholungen 5] [--ordner DIR]"
                     " [--anzeige :N] [--vorbereiten] [--nur-start]\n";
        return 2;
    }
    if (aufruf.lauf == 0) {
        QCoreApplication app(argc, argv);
        return Messreihe(QCoreApplication::applicationFilePath(), aufruf.auftrag).ausfuehren();
    }

    // The real main window, on the platform the parent chose (QT_QPA_PLATFORM, DISPLAY).
    QApplication app(argc, argv);
    int keineArgumente = 1;
    benchmark::Initialize(&keineArgumente, argv);
    return Messlauf(aufruf.auftrag.oberordner, aufruf.lauf, aufruf.auftrag.wiederholungen, aufruf.vorrat)
                   .ausfuehren(std::cout)
               ? 0
               : 1;
}
