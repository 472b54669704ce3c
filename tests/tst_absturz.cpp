#include "StoreTestHilfe.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace StoreTest;

namespace {

// Runs go on until this many children were killed before they ended. The delays are drawn up
// to the median length of the latest undisturbed runs, one in every few runs, so that they
// follow the machine's speed as load comes and goes: about half of the other runs are killed
// however fast the machine is at the moment. The bound on the runs only stops a helper that is
// never killed.
constexpr int Toetungen = 200;
constexpr int HoechstensLaeufe = 100000;
constexpr int Messlaeufe = 5;      // undisturbed runs whose median bounds the delays
constexpr int JederWievielte = 10; // one run in this many is left undisturbed
constexpr unsigned Saat = 20240917;

// Hundreds of runs: minutes on a loaded machine.
const bool ohneWachhund = ohneZeitgrenze();

// The helper absturzkind, running for one kind of operation: each lauf() is one child of it
// doing the operation, killed after the given delay.
class Helfer {
public:
    struct Lauf {
        bool getoetet = false;
        int code = -1;       // the exit code of a child that finished
        long long dauer = 0; // microseconds from its start to its end
    };

    explicit Helfer(const QList<QByteArray> &argumente)
    {
        std::vector<QByteArray> teile{QByteArray(ABSTURZKIND)};
        teile.insert(teile.end(), argumente.begin(), argumente.end());
        std::vector<char *> argv;
        for (QByteArray &t : teile)
            argv.push_back(t.data());
        argv.push_back(nullptr);

        int hin[2], zurueck[2];
        if (::pipe2(hin, O_CLOEXEC) != 0 || ::pipe2(zurueck, O_CLOEXEC) != 0)
            qFatal("pipe2");
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(hin[0], STDIN_FILENO);
            ::dup2(zurueck[1], STDOUT_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(hin[0]);
        ::close(zurueck[1]);
        m_hin = ::fdopen(hin[1], "w");
        m_zurueck = ::fdopen(zurueck[0], "r");
    }
    ~Helfer()
    {
        std::fclose(m_hin); // end of input ends the helper
        std::fclose(m_zurueck);
        int status;
        ::waitpid(m_pid, &status, 0);
    }
    Helfer(const Helfer &) = delete;
    Helfer &operator=(const Helfer &) = delete;

    // A negative delay lets the child finish. False when the helper gave no answer.
    bool lauf(long long verzoegerung, Lauf &ergebnis)
    {
        std::fprintf(m_hin, "%lld\n", verzoegerung);
        std::fflush(m_hin);
        char wort[16] = {};
        if (std::fscanf(m_zurueck, "%15s", wort) != 1)
            return false;
        ergebnis.getoetet = std::strcmp(wort, "getoetet") == 0;
        if (!ergebnis.getoetet && std::fscanf(m_zurueck, "%d", &ergebnis.code) != 1)
            return false;
        return std::fscanf(m_zurueck, "%lld", &ergebnis.dauer) == 1;
    }

private:
    pid_t m_pid;
    std::FILE *m_hin;
    std::FILE *m_zurueck;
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
        const QList<QByteArray> argumente
            = kopieren ? QList<QByteArray>{"kopieren", QFile::encodeName(katalog), QFile::encodeName(ziel)}
                       : QList<QByteArray>{"verdichten", QFile::encodeName(katalog)};
        const QStringList dateien = kopieren ? QStringList{"k.tmd", "ziel.tmd"} : QStringList{"k.tmd"};
        auto ausgangslage = [&] {
            if (dateiInhalt(katalog) != b.katalog)
                QVERIFY(schreibeDatei(katalog, b.katalog));
            if (kopieren && dateiInhalt(ziel) != altesZiel)
                QVERIFY(schreibeDatei(ziel, altesZiel));
        };

        Helfer helfer(argumente);
        Helfer::Lauf l;

        // How long an undisturbed run takes now: the kills fall within it.
        std::deque<long long> gemessen;
        auto dauer = [&gemessen] {
            std::vector<long long> d(gemessen.begin(), gemessen.end());
            std::nth_element(d.begin(), d.begin() + d.size() / 2, d.end());
            return d[d.size() / 2];
        };
        for (int i = 0; i < Messlaeufe; ++i) {
            ausgangslage();
            QVERIFY(helfer.lauf(-1, l));
            QVERIFY(!l.getoetet && l.code == 0);
            QCOMPARE(dateiInhalt(beobachtet), neu);
            gemessen.push_back(l.dauer);
        }

        std::mt19937 zufall(Saat);
        int laeufe = 0, getoetet = 0, altGeblieben = 0, neuGeworden = 0, uebrig = 0;
        for (; getoetet < Toetungen && laeufe < HoechstensLaeufe; ++laeufe) {
            ausgangslage();
            const bool messen = laeufe % JederWievielte == JederWievielte - 1;
            const long long warte = messen ? -1 : std::uniform_int_distribution<long long>(0, dauer())(zufall);
            QVERIFY(helfer.lauf(warte, l));
            if (l.getoetet)
                ++getoetet;
            else
                QVERIFY2(l.code == 0, "the undisturbed child failed");
            if (messen) {
                gemessen.pop_front();
                gemessen.push_back(l.dauer);
            }

            const QByteArray jetzt = dateiInhalt(beobachtet);
            const QString wo = QStringLiteral("run %1, killed after %2 us").arg(laeufe).arg(warte);
            QVERIFY2(jetzt == alt || jetzt == neu, qPrintable(wo + QStringLiteral(": %1 bytes").arg(jetzt.size())));
            if (kopieren)
                QVERIFY2(dateiInhalt(katalog) == b.katalog, qPrintable(wo + ": the source changed"));
            (jetzt == neu ? neuGeworden : altGeblieben)++;
            if (!l.getoetet)
                QVERIFY2(jetzt == neu, qPrintable(wo));

            // The backup, wherever the kill came, is the replaced file: the old content.
            const QString name0 = QFileInfo(beobachtet).fileName();
            for (const QString &name : ordnerInhalt(ordner.path())) {
                if (dateien.contains(name))
                    continue;
                if (name == name0 + QLatin1Char('~')) {
                    QVERIFY2(dateiInhalt(ordner.filePath(name)) == alt, qPrintable(wo + ": the backup"));
                } else {
                    QVERIFY2(name.startsWith(name0 + ".tmp-") || name.startsWith(name0 + "~.tmp-"), qPrintable(name));
                    ++uebrig;
                }
                QVERIFY(QFile::remove(ordner.filePath(name)));
            }
        }
        qInfo("%d runs, an undisturbed one lately taking about %lld us: %d killed, %d kept the old content, %d had the "
              "new, "
              "%d temporary files left",
              laeufe, dauer(), getoetet, altGeblieben, neuGeworden, uebrig);
        QCOMPARE(getoetet, Toetungen);
        // The kills must have hit both before and after the moment of replacement.
        QVERIFY(altGeblieben > 0);
        QVERIFY(neuGeworden > 0);
    }
};

QTEST_APPLESS_MAIN(TestAbsturz)
#include "tst_absturz.moc"
