#include "StoreTestHilfe.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace StoreTest;
using Uhr = std::chrono::steady_clock;

namespace {

constexpr int Laeufe = 200;
constexpr unsigned Saat = 20240917;

// A child that runs absturzkind with `argumente`, stopped at the moment it says "los".
class Kind {
public:
    explicit Kind(const QList<QByteArray> &argumente)
    {
        std::vector<QByteArray> teile{QByteArray(ABSTURZKIND)};
        teile.insert(teile.end(), argumente.begin(), argumente.end());
        std::vector<char *> argv;
        for (QByteArray &t : teile)
            argv.push_back(t.data());
        argv.push_back(nullptr);

        int rohr[2];
        if (::pipe2(rohr, O_CLOEXEC) != 0)
            qFatal("pipe2");
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(rohr[1], STDOUT_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(rohr[1]);
        char los[4];
        m_bereit = ::read(rohr[0], los, sizeof los) == sizeof los;
        ::close(rohr[0]);
    }

    bool bereit() const { return m_bereit; }
    void toeten() { ::kill(m_pid, SIGKILL); }

    // The wait status.
    int warten()
    {
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        return status;
    }

private:
    pid_t m_pid;
    bool m_bereit = false;
};

// A catalogue of a few hundred KB in which every third record is marked, and what compacting
// it must give, written out record by record.
struct Bestand {
    QByteArray katalog;
    QByteArray verdichtet;
};

Bestand bestand(int saetze)
{
    Bestand b;
    for (int i = 0; i < saetze; ++i) {
        const bool weg = i % 3 == 1;
        const QByteArray satz = rohSatz(weg ? "~L~" : "Kat" + QByteArray::number(i % 7),
                                        "Programm" + QByteArray::number(i), char('a' + i % 26));
        b.katalog += satz;
        if (!weg)
            b.verdichtet += satz;
    }
    return b;
}

} // namespace

// A compaction or copy killed at any moment leaves the catalogue, and the target of a copy,
// whole: with its old content or with its new one, byte for byte.
class TestAbsturz : public QObject {
    Q_OBJECT

private slots:
    void getoetet_data()
    {
        QTest::addColumn<bool>("kopieren");
        QTest::newRow("Verdichten") << false;
        QTest::newRow("Kopieren auf ein vorhandenes Ziel") << true;
    }

    void getoetet()
    {
        QFETCH(bool, kopieren);
        QTemporaryDir ordner;
        QVERIFY(ordner.isValid());
        const QString katalog = ordner.filePath(QStringLiteral("k.tmd"));
        const QString ziel = ordner.filePath(QStringLiteral("ziel.tmd"));
        const Bestand b = bestand(480);
        const QByteArray altesZiel = rohSaetze(250);

        // What stands at the watched path before and after a completed run.
        const QString beobachtet = kopieren ? ziel : katalog;
        const QByteArray alt = kopieren ? altesZiel : b.katalog;
        const QByteArray neu = kopieren ? b.katalog : b.verdichtet;
        const QList<QByteArray> argumente = kopieren
            ? QList<QByteArray>{"kopieren", QFile::encodeName(katalog), QFile::encodeName(ziel)}
            : QList<QByteArray>{"verdichten", QFile::encodeName(katalog)};
        const QStringList dateien = kopieren ? QStringList{"k.tmd", "ziel.tmd"} : QStringList{"k.tmd"};
        auto ausgangslage = [&] {
            if (leseDatei(katalog) != b.katalog)
                QVERIFY(schreibeDatei(katalog, b.katalog));
            if (kopieren && leseDatei(ziel) != altesZiel)
                QVERIFY(schreibeDatei(ziel, altesZiel));
        };

        // How long an undisturbed run takes from "los" on: the kills fall within and a bit past it.
        std::vector<long long> dauern;
        for (int i = 0; i < 5; ++i) {
            ausgangslage();
            Kind kind(argumente);
            QVERIFY(kind.bereit());
            const auto anfang = Uhr::now();
            const int status = kind.warten();
            dauern.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Uhr::now() - anfang).count());
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            QCOMPARE(leseDatei(beobachtet), neu);
        }
        std::sort(dauern.begin(), dauern.end());
        const long long dauer = dauern[dauern.size() / 2];

        std::mt19937 zufall(Saat);
        std::uniform_int_distribution<long long> verzoegerung(0, dauer + dauer / 4);
        int getoetet = 0, altGeblieben = 0, neuGeworden = 0, uebrig = 0;
        for (int lauf = 0; lauf < Laeufe; ++lauf) {
            ausgangslage();
            const auto warte = std::chrono::microseconds(verzoegerung(zufall));
            Kind kind(argumente);
            QVERIFY(kind.bereit());
            std::this_thread::sleep_for(warte);
            kind.toeten();
            const int status = kind.warten();
            if (WIFSIGNALED(status))
                ++getoetet;
            else
                QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the undisturbed child failed");

            const QByteArray jetzt = leseDatei(beobachtet);
            const QString wo = QStringLiteral("run %1, killed after %2 us").arg(lauf).arg(warte.count());
            QVERIFY2(jetzt == alt || jetzt == neu, qPrintable(wo + QStringLiteral(": %1 bytes").arg(jetzt.size())));
            if (kopieren)
                QVERIFY2(leseDatei(katalog) == b.katalog, qPrintable(wo + ": the source changed"));
            (jetzt == neu ? neuGeworden : altGeblieben)++;
            if (!WIFSIGNALED(status))
                QVERIFY2(jetzt == neu, qPrintable(wo));

            for (const QString &name : ordnerInhalt(ordner.path())) {
                if (dateien.contains(name))
                    continue;
                QVERIFY2(name.startsWith(QFileInfo(beobachtet).fileName() + ".tmp-"), qPrintable(name));
                ++uebrig;
                QVERIFY(QFile::remove(ordner.filePath(name)));
            }
        }
        qInfo("%d runs, a run taking about %lld us: %d killed, %d kept the old content, %d had the new, "
              "%d temporary files left",
              Laeufe, dauer, getoetet, altGeblieben, neuGeworden, uebrig);
        // The kills must have hit both before and after the moment of replacement.
        QVERIFY(altGeblieben > 0);
        QVERIFY(neuGeworden > 0);
    }
};

QTEST_APPLESS_MAIN(TestAbsturz)
#include "tst_absturz.moc"
