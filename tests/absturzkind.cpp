// The helper of the crash test. For each line it reads, a delay in microseconds, it forks a
// child that compacts or copies a catalogue, kills that child with SIGKILL once the delay has
// passed (a negative delay lets it finish), and answers with a line: "getoetet" or "fertig <exit
// code>", and the microseconds from the fork to the child's end. Forking here rather than
// starting the program anew keeps each run as short as the operation itself.
//
//   absturzkind verdichten <catalogue>
//   absturzkind kopieren <source> <target>

#include "store/Fehler.h"
#include "store/KatalogPflege.h"
#include "store/Verdichtung.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

int ausfuehren(bool kopieren, char **argv)
{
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

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const bool verdichten = std::strcmp(argv[1], "verdichten") == 0 && argc == 3;
    const bool kopieren = std::strcmp(argv[1], "kopieren") == 0 && argc == 4;
    if (!verdichten && !kopieren)
        return 2;

    long long verzoegerung;
    while (std::scanf("%lld", &verzoegerung) == 1) {
        const auto anfang = std::chrono::steady_clock::now();
        const pid_t kind = ::fork();
        if (kind < 0)
            return 2;
        if (kind == 0)
            ::_exit(ausfuehren(kopieren, argv));
        if (verzoegerung >= 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(verzoegerung));
            ::kill(kind, SIGKILL);
        }
        int status = 0;
        while (::waitpid(kind, &status, 0) < 0 && errno == EINTR) {
        }
        const long long dauer
            = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - anfang).count();
        if (WIFSIGNALED(status))
            std::printf("getoetet %lld\n", dauer);
        else
            std::printf("fertig %d %lld\n", WEXITSTATUS(status), dauer);
        std::fflush(stdout);
    }
    return 0;
}
