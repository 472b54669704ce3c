// The child of the crash test: compacts or copies a catalogue and is killed at a random moment
// while doing so. It writes "los" to its standard output right before the operation starts, so
// that the parent can time the kill from there.
//
//   absturzkind verdichten <catalogue>
//   absturzkind kopieren <source> <target>

#include "store/Fehler.h"
#include "store/KatalogPflege.h"
#include "store/Verdichtung.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const bool verdichten = std::strcmp(argv[1], "verdichten") == 0 && argc == 3;
    const bool kopieren = std::strcmp(argv[1], "kopieren") == 0 && argc == 4;
    if (!verdichten && !kopieren)
        return 2;
    if (::write(STDOUT_FILENO, "los\n", 4) != 4)
        return 2;
    try {
        if (kopieren)
            return KatalogPflege::kopieren(QFile::decodeName(argv[2]), QFile::decodeName(argv[3])) ? 0 : 1;
        if (std::optional<Verdichtung> v = Verdichtung::vorbereiten(QFile::decodeName(argv[2])))
            v->ersetzen();
        return 0;
    } catch (const Fehler &f) {
        std::fprintf(stderr, "%s\n", f.what());
        return 1;
    }
}
