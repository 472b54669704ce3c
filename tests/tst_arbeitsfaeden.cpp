#include "store/Arbeitsfaden.h"
#include "store/Doppellauf.h"
#include "view/Kollation.h"

#include "StoreTestHilfe.h"

#include <QTest>

#include <atomic>
#include <future>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace StoreTest;

// Work beside the calling thread: two jobs at once, joined, their failures in a fixed order; a
// thread that does one job after another; and, when no thread can start, the same outcome
// without one.
class TstArbeitsfaeden : public QObject {
    Q_OBJECT

private slots:
    void doppellauf_data();
    void doppellauf();
    void arbeitsfaden_data();
    void arbeitsfaden();
    void arbeitsfadenEndetNachDemAuftrag();
    void kollationJeFaden();
};

void TstArbeitsfaeden::doppellauf_data()
{
    QTest::addColumn<bool>("ohneFaden");
    QTest::addColumn<bool>("nebenherScheitert");
    QTest::addColumn<bool>("hierScheitert");
    QTest::addColumn<QString>("geworfen");

    for (const bool ohne : {false, true}) {
        const char *art = ohne ? "ohne Faden" : "mit Faden";
        QTest::addRow("%s, beide gelingen", art) << ohne << false << false << QString();
        QTest::addRow("%s, nebenher scheitert", art) << ohne << true << false << QStringLiteral("nebenher");
        QTest::addRow("%s, hier scheitert", art) << ohne << false << true << QStringLiteral("hier");
        QTest::addRow("%s, beide scheitern", art) << ohne << true << true << QStringLiteral("hier");
    }
}

// Both jobs run to their end whichever fails, the one beside on a thread of its own unless none
// can start; the failure of the calling thread's job comes first.
void TstArbeitsfaeden::doppellauf()
{
    QFETCH(bool, ohneFaden);
    QFETCH(bool, nebenherScheitert);
    QFETCH(bool, hierScheitert);
    QFETCH(QString, geworfen);
    std::optional<OhneFaeden> ohne;
    if (ohneFaden)
        ohne.emplace();

    std::thread::id nebenherFaden, hierFaden;
    std::atomic<bool> nebenherFertig{false}, hierFertig{false};
    QString gefangen;
    try {
        Doppellauf::zugleich(
            [&] {
                nebenherFaden = std::this_thread::get_id();
                // Long enough that a call that did not wait for it would return first.
                volatile unsigned summe = 0;
                for (unsigned i = 0; i < 20'000'000; ++i)
                    summe = summe + i;
                nebenherFertig = true;
                if (nebenherScheitert)
                    throw std::runtime_error("nebenher");
            },
            [&] {
                hierFaden = std::this_thread::get_id();
                hierFertig = true;
                if (hierScheitert)
                    throw std::runtime_error("hier");
            });
    } catch (const std::runtime_error &e) {
        gefangen = QString::fromUtf8(e.what());
    }
    QCOMPARE(gefangen, geworfen);
    QVERIFY(nebenherFertig);
    QVERIFY(hierFertig);
    QCOMPARE(hierFaden, std::this_thread::get_id());
    QCOMPARE(nebenherFaden == std::this_thread::get_id(), ohneFaden);
}

void TstArbeitsfaeden::arbeitsfaden_data()
{
    QTest::addColumn<bool>("ohneFaden");
    QTest::newRow("mit Faden") << false;
    QTest::newRow("ohne Faden") << true;
}

// Jobs one after another, each seeing what the owner set out before it and leaving what the
// owner reads after it; a failed job is thrown by abwarten() and the next one still runs.
void TstArbeitsfaeden::arbeitsfaden()
{
    QFETCH(bool, ohneFaden);
    std::optional<OhneFaeden> ohne;
    if (ohneFaden)
        ohne.emplace();

    int eingabe = 0;
    std::vector<int> ausgabe;
    std::vector<std::thread::id> faeden;
    Arbeitsfaden faden([&] {
        faeden.push_back(std::this_thread::get_id());
        if (eingabe < 0)
            throw std::runtime_error("negativ");
        ausgabe.push_back(eingabe * 10);
    });
    QVERIFY(faden.frei());
    int fehler = 0;
    for (const int wert : {1, -1, 3}) {
        eingabe = wert;
        faden.anstossen();
        try {
            faden.abwarten();
        } catch (const std::runtime_error &) {
            ++fehler;
        }
        QVERIFY(faden.frei());
    }
    QCOMPARE(fehler, 1);
    QCOMPARE(ausgabe, (std::vector<int>{10, 30}));
    QCOMPARE(faeden.size(), std::size_t(3));
    QCOMPARE(faeden[0], faeden[2]);
    QCOMPARE(faeden[0] == std::this_thread::get_id(), ohneFaden);
}

// Its end waits for the job in hand, which its owner never waited for.
void TstArbeitsfaeden::arbeitsfadenEndetNachDemAuftrag()
{
    std::atomic<bool> fertig{false};
    {
        Arbeitsfaden faden([&] {
            volatile unsigned summe = 0;
            for (unsigned i = 0; i < 20'000'000; ++i)
                summe = summe + i;
            fertig = true;
        });
        faden.anstossen();
    }
    QVERIFY(fertig);
}

// Each thread collates with collators of its own, to the same result.
void TstArbeitsfaeden::kollationJeFaden()
{
    const Kollation &hier = Kollation::deutsch();
    QCOMPARE(&Kollation::deutsch(), &hier);
    auto anderswo = std::async(std::launch::async, [] {
        const Kollation &k = Kollation::deutsch();
        return std::make_pair(&k, k.listeVergleich(u"Äpfel", u"apfel") < 0);
    });
    const auto [kollation, kleiner] = anderswo.get();
    QVERIFY(kollation != &hier);
    QCOMPARE(kleiner, hier.listeVergleich(u"Äpfel", u"apfel") < 0);
}

QTEST_GUILESS_MAIN(TstArbeitsfaeden)
#include "tst_arbeitsfaeden.moc"
