/*
 * Turns the generated texts into files below the folder named by the single argument. The
 * subfolders are created first, because schreiben() opens files but makes no folders. Exit status
 * 2 stands for a wrong call, 1 for a folder or file that failed.
 */
#include "handbuch/Handbuecher.h"
#include "handbuch/Vervollstaendigung.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

bool schreiben(const QString &pfad, const QString &inhalt)
{
    QFile datei(pfad);
    // QFile buffers what it is given, so a full disk may show only at flush(). Left to the
    // destructor, that failure would go unnoticed.
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate) || datei.write(inhalt.toUtf8()) < 0 || !datei.flush()) {
        std::fprintf(stderr, "tlm-handbuch: %s: %s\n", qPrintable(pfad), qPrintable(datei.errorString()));
        return false;
    }
    return true;
}

} // namespace

// Writes what is made from the two programs' declarations of their command lines, at build
// time: ORDNER/man1/tlm.1, ORDNER/man1/tlm-katalog.1 and ORDNER/completions/tlm-katalog.
int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: tlm-handbuch ORDNER\n");
        return 2;
    }
    const QDir ordner(QFile::decodeName(argv[1]));
    if (!ordner.mkpath(QStringLiteral("man1")) || !ordner.mkpath(QStringLiteral("completions"))) {
        std::fprintf(stderr, "tlm-handbuch: %s: Ordner lässt sich nicht anlegen\n", argv[1]);
        return 1;
    }
    // The first failure ends the chain: later files are not written, earlier ones stay.
    const bool gelungen
        = schreiben(ordner.filePath(QStringLiteral("man1/tlm.1")), Handbuecher::tlm())
          && schreiben(ordner.filePath(QStringLiteral("man1/tlm-katalog.1")), Handbuecher::tlmKatalog())
          && schreiben(ordner.filePath(QStringLiteral("completions/tlm-katalog")), Vervollstaendigung::skript());
    return gelungen ? 0 : 1;
}
