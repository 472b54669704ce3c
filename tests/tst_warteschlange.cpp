#include "store/DateiFehler.h"
#include "store/Dateibefehle.h"
#include "store/KatalogDatei.h"

#include "StoreTestHilfe.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <map>
#include <thread>

using namespace StoreTest;

// Many writers take turns at one catalogue: writer processes each run one-record
// `tlm-katalog import`s one after another, beside the window's own commands (append a record,
// read the whole file, change the record) from this process. No command may give up waiting
// for its turn, and every record must arrive exactly once.
//
// The size comes from TLM_WARTESCHLANGE ("WRITERSxIMPORTS", e.g. "20x1000" for the full load,
// run by hand); the default is 6 writers of 40 imports each. Every wait is the program's own
// limit of three seconds, so the default must leave no turn that late on any machine. What a
// waiter waits for is the turns of the others: the kernel queues it behind those that came
// before, and besides lets pass those that find the lock free in passing (a command tries once
// before it queues), so while it waits each of the others takes at most about two turns. A turn
// (open, check, write one record, fsync, close; for the window one read of at most about 500
// records) takes milliseconds of work, but on a machine with far more runnable threads than
// cores it stretches: measured at a load of 60 on 8 cores, about 90 ms. The number of writers
// is what counts, not the imports: with 20 writers, 40 turns of 90 ms passed the limit there; with
// 6 writers and the window, 14 turns are about 1.3 s. Starting the processes holds no lock.
class TstWarteschlange : public QObject {
    Q_OBJECT

private slots:
    void vieleSchreiber();
};

namespace {

struct Groesse {
    int schreiber = 6;
    int importe = 40;
};

Groesse groesse()
{
    Groesse g;
    const QByteArray angabe = qgetenv("TLM_WARTESCHLANGE");
    const QList<QByteArray> teile = angabe.split('x');
    if (teile.size() == 2 && teile[0].toInt() > 0 && teile[1].toInt() > 0) {
        g.schreiber = teile[0].toInt();
        g.importe = teile[1].toInt();
    }
    return g;
}

// One writer: its imports one after another, each of one record named "w<writer>-<n>"; a
// command that fails leaves its text on standard error, and the writer goes on.
const char *const Schreiberskript = R"(
prog=$1; katalog=$2; quelle=$3; w=$4; m=$5
i=0
while [ "$i" -lt "$m" ]; do
    printf 'ProgrammName;Kategorie\r\nw%s-%s;Last\r\n' "$w" "$i" > "$quelle"
    "$prog" import "$katalog" "$quelle" > /dev/null || echo "w$w-$i: exit $?" >&2
    i=$((i + 1))
done
)";

TSatz satzNamens(const QString &name)
{
    TSatz satz{};
    satz.Kategorie.setzen(QStringLiteral("Fenster"));
    satz.ProgrammName.setzen(name);
    return satz;
}

// The window's commands, in turns, until `fertig`: append "f<n>", read the whole catalogue as
// a rebuild does, and change the new record's description as "Speichern" does (when an import
// replaced the file meanwhile, the window reads it anew and stores again). Failures are kept,
// not thrown: each stands for a box the user would see.
struct Fenster {
    QString katalog;
    std::atomic<bool> fertig{false};
    int runden = 0;
    QStringList fehler;

    void laufen()
    {
        std::vector<char> puffer(620 * SatzGroesse);
        while (!fertig) {
            try {
                const TSatz satz = satzNamens(QStringLiteral("f%1").arg(runden));
                const std::uint64_t index = Dateibefehle::anhaengen(katalog, satz);
                ++runden;
                Dateistand stand;
                {
                    KatalogDatei datei = KatalogDatei::oeffnen(katalog);
                    stand = datei.stand();
                    while (datei.saetzeLesen(puffer.data(), 620) > 0) {
                    }
                    datei.schliessen();
                }
                TSatz neu = satz;
                neu.Beschreibung.setzen(QStringLiteral("geändert"));
                while (!Dateibefehle::satzSchreiben(katalog, index, satz, neu, stand)) {
                    KatalogDatei datei = KatalogDatei::oeffnen(katalog);
                    stand = datei.stand();
                    datei.schliessen();
                }
            } catch (const DateiFehler &f) {
                fehler << f.text();
            }
            // A user's pace rather than a loop's: the window is one of the many, not the most.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

} // namespace

void TstWarteschlange::vieleSchreiber()
{
    const Groesse g = groesse();
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString katalog = ordner.filePath(QStringLiteral("k.tmd"));
    QVERIFY(schreibeDatei(katalog, rohSatz("Alt", "alt", '\0')));
    QElapsedTimer uhr;
    uhr.start();

    Fenster fenster;
    fenster.katalog = katalog;
    std::thread fensterFaden([&] { fenster.laufen(); });
    std::vector<std::unique_ptr<QProcess>> schreiber;
    for (int w = 0; w < g.schreiber; ++w) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QString::fromLatin1(Schreiberskript), QStringLiteral("schreiber"),
                  QStringLiteral(TLM_KATALOG), katalog, ordner.filePath(QStringLiteral("q%1.csv").arg(w)),
                  QString::number(w), QString::number(g.importe)});
        schreiber.push_back(std::move(p));
    }
    QStringList aufgegeben;
    for (auto &p : schreiber) {
        p->waitForFinished(-1);
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        const QString fehler = QString::fromUtf8(p->readAllStandardError()).trimmed();
        if (!fehler.isEmpty())
            aufgegeben << fehler.split(QLatin1Char('\n'));
    }
    fenster.fertig = true;
    fensterFaden.join();
    qInfo("%d writers x %d imports, window %d turns: %lld ms", g.schreiber, g.importe, fenster.runden,
          static_cast<long long>(uhr.elapsed()));
    QVERIFY2(aufgegeben.isEmpty(), qPrintable(QStringLiteral("%1 lines of failure, the first:\n").arg(aufgegeben.size())
                                              + aufgegeben.mid(0, 20).join(QLatin1Char('\n'))));
    QVERIFY2(fenster.fehler.isEmpty(), qPrintable(fenster.fehler.mid(0, 20).join(QLatin1Char('\n'))));

    // Every record once, each by its own name; the window's changes all stored.
    std::map<QString, int> anzahl;
    int geaendert = 0;
    KatalogDatei datei = KatalogDatei::oeffnen(katalog, KatalogDatei::Zugriff::Lesen);
    QCOMPARE(datei.groesseInBytes() % SatzGroesse, std::uint64_t(0));
    TSatz satz;
    while (!datei.amEnde()) {
        datei.naechsterLesen(satz);
        ++anzahl[satz.ProgrammName.text()];
        geaendert += satz.Beschreibung.text() == QStringLiteral("geändert");
    }
    datei.schliessen();
    std::size_t erwartet = 1 + static_cast<std::size_t>(g.schreiber) * static_cast<std::size_t>(g.importe)
                           + static_cast<std::size_t>(fenster.runden);
    QCOMPARE(anzahl.size(), erwartet);
    QCOMPARE(anzahl[QStringLiteral("alt")], 1);
    for (int w = 0; w < g.schreiber; ++w)
        for (int i = 0; i < g.importe; ++i)
            QCOMPARE(anzahl[QStringLiteral("w%1-%2").arg(w).arg(i)], 1);
    for (int r = 0; r < fenster.runden; ++r)
        QCOMPARE(anzahl[QStringLiteral("f%1").arg(r)], 1);
    QCOMPARE(geaendert, fenster.runden);
}

QTEST_GUILESS_MAIN(TstWarteschlange)
#include "tst_warteschlange.moc"
