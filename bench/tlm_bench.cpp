// Measures the view rebuild and the file commands on generated catalogues of 10 000, 100 000
// and 1 000 000 records and prints one table. Timings are reported, never judged.
//
//   tlm_bench [--saetze 10000,100000,1000000] [--wiederholungen 5] [--ordner /tmp]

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
    std::vector<std::size_t> groessen{10000, 100000, 1000000};
    int wiederholungen = 5;
    QString ordner = QDir::tempPath();
    std::size_t lauf = 0; // set in a child: the one size it measures
};

bool lesen(int argc, char **argv, Aufruf &a)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string wert = argv[++i];
        try {
            if (name == "--saetze") {
                a.groessen.clear();
                for (std::size_t anfang = 0; anfang <= wert.size();) {
                    const std::size_t ende = std::min(wert.find(',', anfang), wert.size());
                    a.groessen.push_back(std::stoull(wert.substr(anfang, ende - anfang)));
                    anfang = ende + 1;
                }
            } else if (name == "--wiederholungen") {
                a.wiederholungen = std::max(1, std::stoi(wert));
            } else if (name == "--ordner") {
                a.ordner = QString::fromLocal8Bit(wert.c_str());
            } else if (name == "--lauf") {
                a.lauf = std::stoull(wert);
            } else {
                return false;
            }
        } catch (const std::exception &) {
            return false;
        }
    }
    return !a.groessen.empty();
}

} // namespace

int main(int argc, char **argv)
{
    Aufruf aufruf;
    if (!lesen(argc, argv, aufruf)) {
        std::cerr << "usage: tlm_bench [--saetze 10000,100000,1000000] [--wiederholungen 5] [--ordner DIR]\n";
        return 2;
    }
    if (aufruf.lauf == 0) {
        QCoreApplication app(argc, argv);
        return Messreihe(QCoreApplication::applicationFilePath(), aufruf.groessen, aufruf.wiederholungen, aufruf.ordner)
            .ausfuehren();
    }

    // The real main window, on no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int keineArgumente = 1;
    benchmark::Initialize(&keineArgumente, argv);
    return Messlauf(aufruf.ordner, aufruf.lauf, aufruf.wiederholungen).ausfuehren(std::cout) ? 0 : 1;
}
