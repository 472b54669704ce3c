// The helper of the import kill test: one `tlm-katalog import` of a CSV file into a catalogue,
// with every file operation of the store counted, so that the test can stop, report or end the
// import at an exact point of its own progress rather than after a time:
//
//   importkind <catalogue> <source> [halt=<operation>:<n>] [melden=<n>] [tod=<n>]
//
// halt: before the n-th operation of that kind, writes "halt" to standard output and waits for a
// line on standard input; melden: before the n-th operation of all, writes "jetzt" and goes on
// (the test kills it a moment later); tod: raises SIGKILL before the n-th operation. At its end
// it writes "operationen <count>"; exit code 0 when the import succeeded, 1 when it failed.

#include "PruefDateisystem.h"

#include "cli/Katalogimport.h"
#include "store/Fehler.h"

#include <QDate>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

class Zaehlsystem : public PruefDateisystem {
public:
    std::string haltArt;
    int haltNr = 0;
    int melden = 0;
    int tod = 0;
    int anzahl = 0;

protected:
    bool scheitert(Op op) override
    {
        ++anzahl;
        if (anzahl == tod)
            ::raise(SIGKILL);
        if (anzahl == melden)
            zeile("jetzt\n");
        if (haltNr > 0 && haltArt == name(op) && --haltNr == 0) {
            zeile("halt\n");
            char c = 0;
            while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
            }
        }
        return false;
    }

private:
    static void zeile(const char *text) { (void)!::write(STDOUT_FILENO, text, std::strlen(text)); }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    Zaehlsystem fs;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("halt=", 0) == 0) {
            const std::size_t doppelpunkt = arg.find(':');
            fs.haltArt = arg.substr(5, doppelpunkt - 5);
            fs.haltNr = std::atoi(arg.c_str() + doppelpunkt + 1);
        } else if (arg.rfind("melden=", 0) == 0) {
            fs.melden = std::atoi(arg.c_str() + 7);
        } else if (arg.rfind("tod=", 0) == 0) {
            fs.tod = std::atoi(arg.c_str() + 4);
        }
    }
    int rc = 0;
    try {
        (void)Katalogimport::importieren(QFile::decodeName(argv[1]), QFile::decodeName(argv[2]), QDate(2024, 6, 11));
    } catch (const Fehler &f) {
        std::fprintf(stderr, "%s\n", f.what());
        rc = 1;
    }
    std::printf("operationen %d\n", fs.anzahl);
    return rc;
}
