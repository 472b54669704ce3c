// A second program on the same catalogue, for the two-writer test:
//
//   schreibkind anhaengen <catalogue> <count> <name prefix>
//       appends <count> records named "<prefix><n>", one command each, as the window does,
//       waiting for the other writers' locks however long a loaded machine makes them last;
//   schreibkind sperren <catalogue> <milliseconds>
//       holds the catalogue's exclusive lock, as an instance of this program does while it
//       writes, prints "gesperrt" once it has it, and lets go after the given time, or with a
//       negative time once its standard input ends.
//
// Exit code 0 when every step worked; a failure's text goes to standard error.

#include "store/Dateibefehle.h"
#include "store/Dateisperre.h"
#include "store/Fehler.h"
#include "store/KatalogDatei.h"
#include "store/TSatz.h"

#include <QFile>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

int anhaengen(const QString &katalog, int anzahl, const QString &praefix)
{
    Dateisperre::setzeWartezeit(std::chrono::hours(1));
    for (int i = 0; i < anzahl; ++i) {
        TSatz satz{};
        satz.Kategorie.setzen(QStringLiteral("Kind"));
        satz.ProgrammName.setzen(praefix + QString::number(i));
        (void)Dateibefehle::anhaengen(katalog, satz);
    }
    return 0;
}

int sperren(const QString &katalog, int millisekunden)
{
    KatalogDatei datei = KatalogDatei::oeffnen(katalog, KatalogDatei::Zugriff::Schreiben);
    std::printf("gesperrt\n");
    std::fflush(stdout);
    if (millisekunden >= 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(millisekunden));
    else
        while (std::getchar() != EOF) {
        }
    datei.schliessen();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        if (argc == 5 && std::strcmp(argv[1], "anhaengen") == 0)
            return anhaengen(QFile::decodeName(argv[2]), std::atoi(argv[3]), QString::fromUtf8(argv[4]));
        if (argc == 4 && std::strcmp(argv[1], "sperren") == 0)
            return sperren(QFile::decodeName(argv[2]), std::atoi(argv[3]));
        std::fprintf(stderr, "usage: schreibkind anhaengen KATALOG N PRAEFIX | sperren KATALOG MS\n");
        return 2;
    } catch (const Fehler &f) {
        std::fprintf(stderr, "%s\n", f.what());
        return 1;
    }
}
