#include "bench/Messreihe.h"

#include "bench/Ergebnistabelle.h"
#include "store/TSatz.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <iostream>

#include <sys/statvfs.h>

Messreihe::Messreihe(QString programm, std::vector<std::size_t> groessen, int wiederholungen, QString oberordner)
    : m_programm(std::move(programm)), m_groessen(std::move(groessen)), m_wiederholungen(wiederholungen),
      m_oberordner(std::move(oberordner))
{
}

// At the peak the folder holds the catalogue, its copy and its compacted file, and for the
// exchange the import's source, the exported file and its replacement (each smaller than the
// catalogue), the imported catalogue, and the import into a copy of the catalogue with its
// backup and the copy of its result (twice the catalogue each): eleven times the catalogue,
// and a margin.
bool Messreihe::genugPlatz(const QString &ordner) const
{
    const std::size_t groesste = *std::max_element(m_groessen.begin(), m_groessen.end());
    const auto noetig = static_cast<qint64>(11 * groesste * SatzGroesse + (256ll << 20));
    // Asked of the file system itself: in a container or chroot whose root is not in the mount
    // table, Qt's view of the mounts knows nothing. When it cannot say, the run goes on.
    struct statvfs platz {};
    if (::statvfs(QFile::encodeName(ordner).constData(), &platz) != 0)
        return true;
    const auto frei = static_cast<qint64>(platz.f_bavail) * static_cast<qint64>(platz.f_frsize);
    if (frei >= noetig)
        return true;
    std::cerr << "tlm_bench: " << ordner.toStdString() << " has " << (frei >> 20) << " MiB free, needs "
              << (noetig >> 20) << " MiB\n";
    return false;
}

int Messreihe::ausfuehren()
{
    QTemporaryDir ordner(m_oberordner + QStringLiteral("/tlm_bench-XXXXXX"));
    if (!ordner.isValid()) {
        std::cerr << "tlm_bench: cannot create a folder in " << m_oberordner.toStdString() << '\n';
        return 1;
    }
    if (!genugPlatz(ordner.path()))
        return 1;

    Ergebnistabelle tabelle;
    for (const std::size_t n : m_groessen) {
        QProcess lauf;
        lauf.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        lauf.start(m_programm, {QStringLiteral("--lauf"), QString::number(n), QStringLiteral("--ordner"), ordner.path(),
                                QStringLiteral("--wiederholungen"), QString::number(m_wiederholungen)});
        if (!lauf.waitForFinished(-1) || lauf.exitStatus() != QProcess::NormalExit || lauf.exitCode() != 0) {
            std::cerr << "tlm_bench: the run at " << n << " records failed\n";
            return 1;
        }
        tabelle.einlesen(n, lauf.readAllStandardOutput());
    }
    std::cout << tabelle.text().toStdString() << std::flush;
    return 0;
}
