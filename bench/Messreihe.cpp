#include "bench/Messreihe.h"

#include "bench/EigeneAnzeige.h"
#include "bench/Ergebnistabelle.h"
#include "bench/Laufzeiten.h"
#include "bench/Messlauf.h"
#include "bench/Startmessung.h"
#include "store/TSatz.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <iostream>
#include <optional>
#include <utility>

#include <sys/statvfs.h>

namespace {

// Each program started `mal` times, the two in turn so that a change in the machine's load
// falls on both; lines "start.<name> ..." and "start.<name>.cpu ..." as a run writes them.
QByteArray startMessen(const QString &anzeige, int mal)
{
    const QString programme[] = {QStringLiteral(TLM_PROGRAMM), QStringLiteral(TLM_LEERES_FENSTER)};
    const char *namen[] = {"tlm", "leer"};
    std::vector<double> abgebildet[2], cpu[2];
    Startmessung messung(anzeige);
    for (int i = 0; i < mal; ++i)
        for (int p = 0; p < 2; ++p) {
            const Startmessung::Ergebnis e = messung.messen(programme[p]);
            abgebildet[p].push_back(e.abgebildetMs);
            cpu[p].push_back(e.cpuMs);
        }
    QByteArray zeilen;
    for (int p = 0; p < 2; ++p) {
        for (const auto &[werte, anhang] : {std::pair{&abgebildet[p], ""}, std::pair{&cpu[p], ".cpu"}}) {
            zeilen += QByteArray("start.") + namen[p] + anhang;
            for (const double x : Laufzeiten::streuung(*werte))
                zeilen += ' ' + QByteArray::number(x);
            zeilen += '\n';
        }
    }
    return zeilen;
}

} // namespace

Messreihe::Messreihe(QString programm, Auftrag auftrag) : m_programm(std::move(programm)), m_auftrag(std::move(auftrag))
{
}

// At the peak the folder holds the catalogue, its copy and its compacted file, and for the
// exchange the import's source, the exported file and its replacement (each smaller than the
// catalogue), the imported catalogue, and the import into a copy of the catalogue with its
// backup and the copy of its result (twice the catalogue each): eleven times the catalogue,
// and a margin; a kept catalogue adds itself once more.
bool Messreihe::genugPlatz(const QString &ordner) const
{
    const std::size_t groesste = *std::max_element(m_auftrag.groessen.begin(), m_auftrag.groessen.end());
    const std::size_t mal = m_auftrag.nurVorbereiten ? 1 : m_auftrag.behalten ? 12 : 11;
    const auto noetig = static_cast<qint64>(mal * groesste * SatzGroesse + (256ll << 20));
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
    const QString &oberordner = m_auftrag.oberordner;
    if (m_auftrag.nurVorbereiten) {
        if (!genugPlatz(oberordner))
            return 1;
        for (const std::size_t n : m_auftrag.groessen)
            if (!Messlauf(oberordner, n, 1, oberordner).vorbereiten())
                return 1;
        return 0;
    }
    std::optional<QTemporaryDir> ordner;
    if (!m_auftrag.nurStart) {
        ordner.emplace(oberordner + QStringLiteral("/tlm_bench-XXXXXX"));
        if (!ordner->isValid()) {
            std::cerr << "tlm_bench: cannot create a folder in " << oberordner.toStdString() << '\n';
            return 1;
        }
        if (!genugPlatz(ordner->path()))
            return 1;
    }

    // The children inherit the platform and the display.
    std::optional<EigeneAnzeige> eigene;
    QString anzeige = m_auftrag.anzeige;
    if (anzeige.isEmpty()) {
        eigene.emplace();
        anzeige = eigene->name();
    }
    Ergebnistabelle tabelle;
    if (anzeige.isEmpty() && m_auftrag.nurStart) {
        std::cerr << "tlm_bench: no X server (Xvfb) could be started: the start cannot be measured\n";
        return 1;
    }
    if (anzeige.isEmpty()) {
        std::cerr << "tlm_bench: no X server (Xvfb) could be started: measuring offscreen\n";
        qputenv("QT_QPA_PLATFORM", "offscreen");
        tabelle.plattformSetzen(QStringLiteral("offscreen (kein X-Server zu starten; Start nicht gemessen)"));
    } else {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", anzeige.toLocal8Bit());
        tabelle.plattformSetzen(
            QStringLiteral("xcb auf %1 %2").arg(eigene ? QStringLiteral("Xvfb") : QString(), anzeige).simplified());
        try {
            std::cerr << "tlm_bench: measuring the start\n";
            tabelle.startEinlesen(startMessen(anzeige, std::max(3, m_auftrag.wiederholungen)));
        } catch (const std::exception &f) {
            std::cerr << "tlm_bench: " << f.what() << '\n';
            return 1;
        }
    }

    if (m_auftrag.nurStart) {
        std::cout << tabelle.text().toStdString() << std::flush;
        return 0;
    }

    for (const std::size_t n : m_auftrag.groessen) {
        QProcess lauf;
        lauf.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList argumente{QStringLiteral("--lauf"),           QString::number(n),
                              QStringLiteral("--ordner"),         ordner.value().path(),
                              QStringLiteral("--wiederholungen"), QString::number(m_auftrag.wiederholungen)};
        if (m_auftrag.behalten)
            argumente << QStringLiteral("--vorrat") << oberordner;
        lauf.start(m_programm, argumente);
        if (!lauf.waitForFinished(-1) || lauf.exitStatus() != QProcess::NormalExit || lauf.exitCode() != 0) {
            std::cerr << "tlm_bench: the run at " << n << " records failed\n";
            return 1;
        }
        tabelle.einlesen(n, lauf.readAllStandardOutput());
    }
    std::cout << tabelle.text().toStdString() << std::flush;
    return 0;
}
