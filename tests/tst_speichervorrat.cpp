#include "store/TSatz.h"
#include "view/AnsichtsAufbau.h"
#include "view/GrosseSeiten.h"
#include "view/Speichervorrat.h"

#include <QTest>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>

namespace {

constexpr std::size_t MiB = std::size_t{1} << 20;
constexpr std::size_t Kachel = 4096;

// Whether the page at `p` is mapped, asked of the kernel: msync fails with ENOMEM on a hole.
bool abgebildet(const void *p)
{
    void *seite = reinterpret_cast<void *>(reinterpret_cast<std::uintptr_t>(p) / Kachel * Kachel);
    if (::msync(seite, Kachel, MS_ASYNC) == 0)
        return true;
    return errno != ENOMEM;
}

std::size_t aufSeiten(std::size_t bytes)
{
    return (bytes + Speichervorrat::Seite - 1) / Speichervorrat::Seite * Speichervorrat::Seite;
}

bool ausgerichtet(const void *p)
{
    return reinterpret_cast<std::uintptr_t>(p) % Speichervorrat::Seite == 0;
}

} // namespace

// The pool the view's rebuilds take their large arrays from: aligned blocks, each mapped for
// exactly what it holds, kept for the next rebuild and unmapped when no longer wanted.
class TstSpeichervorrat : public QObject {
    Q_OBJECT

private slots:
    void ausrichtung_data()
    {
        QTest::addColumn<qulonglong>("bytes");
        QTest::newRow("one byte") << qulonglong{1};
        QTest::newRow("one huge page less a byte") << qulonglong{2 * MiB - 1};
        QTest::newRow("one huge page") << qulonglong{2 * MiB};
        QTest::newRow("odd size over two huge pages") << qulonglong{5 * MiB + 3};
    }

    // Aligned to the huge page, writable to its last byte, and nothing mapped behind the block:
    // the room taken for the alignment is given back at once.
    void ausrichtung()
    {
        QFETCH(qulonglong, bytes);
        const auto n = static_cast<std::size_t>(bytes);
        void *eigen = Speichervorrat::abbilden(n);
        QVERIFY(ausgerichtet(eigen));
        char *c = static_cast<char *>(eigen);
        c[0] = 1;
        c[n - 1] = 2;
        const std::size_t gerundet = (n + Kachel - 1) / Kachel * Kachel;
        QVERIFY(abgebildet(c + gerundet - 1));
        QVERIFY(!abgebildet(c + gerundet));
        Speichervorrat::freigeben(eigen, n);
        QVERIFY(!abgebildet(c));

        Speichervorrat vorrat;
        char *v = static_cast<char *>(vorrat.nehmen(n));
        QVERIFY(ausgerichtet(v));
        v[0] = 1;
        v[n - 1] = 2;
        QVERIFY(vorrat.abgebildet() >= n);
        QVERIFY(!abgebildet(v + vorrat.abgebildet()));
        vorrat.zurueckgeben(v, n);
    }

    // A block given back serves the next request that fits it, its pages as they were written:
    // the kernel maps and zeroes nothing new. A much smaller request leaves it to a large one.
    void wiederverwendung()
    {
        Speichervorrat vorrat;
        const std::size_t n = 8 * MiB;
        char *erster = static_cast<char *>(vorrat.nehmen(n));
        std::memset(erster, 'x', n);
        vorrat.zurueckgeben(erster, n);
        QCOMPARE(vorrat.vorraetig(), vorrat.abgebildet());

        char *zweiter = static_cast<char *>(vorrat.nehmen(n + n / 16)); // a catalogue grown a little
        QCOMPARE(static_cast<void *>(zweiter), static_cast<void *>(erster));
        QCOMPARE(zweiter[0], 'x');
        QCOMPARE(zweiter[n - 1], 'x');
        QCOMPARE(vorrat.vorraetig(), std::size_t{0});

        vorrat.zurueckgeben(zweiter, n + n / 16);
        QCOMPARE(vorrat.vorraetig(), vorrat.abgebildet());
    }

    // A request a kept block holds only loosely takes the front of it, in whole huge pages, and
    // leaves the rest kept for the next request, even where the block is under twice its size;
    // the pieces, given back in either order, are the block again, its pages as written, and
    // nothing new was mapped meanwhile.
    void teilen_data()
    {
        QTest::addColumn<std::size_t>("erster");
        QTest::addColumn<std::size_t>("zweiter");
        QTest::addColumn<bool>("vornZuerst");
        QTest::newRow("small pieces, front back first") << 3 * MiB << 3 * MiB << true;
        QTest::newRow("small pieces, back back first") << 3 * MiB << 3 * MiB << false;
        QTest::newRow("more than half the block") << 10 * MiB << 6 * MiB << true;
    }

    void teilen()
    {
        QFETCH(std::size_t, erster);
        QFETCH(std::size_t, zweiter);
        QFETCH(bool, vornZuerst);
        Speichervorrat vorrat;
        const std::size_t n = 16 * MiB;
        char *block = static_cast<char *>(vorrat.nehmen(n));
        std::memset(block, 'x', n);
        vorrat.zurueckgeben(block, n);
        const std::size_t gross = vorrat.abgebildet();

        char *vorn = static_cast<char *>(vorrat.nehmen(erster));
        char *hinten = static_cast<char *>(vorrat.nehmen(zweiter));
        QCOMPARE(static_cast<void *>(vorn), static_cast<void *>(block));
        QCOMPARE(static_cast<void *>(hinten), static_cast<void *>(block + aufSeiten(erster)));
        QCOMPARE(hinten[zweiter - 1], 'x');
        QCOMPARE(vorrat.abgebildet(), gross);
        QCOMPARE(vorrat.vorraetig(), gross - aufSeiten(erster) - aufSeiten(zweiter));

        vorrat.zurueckgeben(vornZuerst ? vorn : hinten, vornZuerst ? erster : zweiter);
        vorrat.zurueckgeben(vornZuerst ? hinten : vorn, vornZuerst ? zweiter : erster);
        QCOMPARE(vorrat.vorraetig(), gross);
        char *ganz = static_cast<char *>(vorrat.nehmen(n));
        QCOMPARE(static_cast<void *>(ganz), static_cast<void *>(block));
        QCOMPARE(ganz[n - 1], 'x');
        QCOMPARE(vorrat.abgebildet(), gross);
        vorrat.zurueckgeben(ganz, n);
    }

    // A request just beyond every kept block, as after a catalogue grew by more than the room
    // to spare: the largest kept block of more than half its size moves into the new one, its
    // pages as written, and is no longer held beside it. A block under half the size stays.
    void wachsen()
    {
        Speichervorrat vorrat;
        const std::size_t n = 8 * MiB;
        char *klein = static_cast<char *>(vorrat.nehmen(n / 4));
        char *erster = static_cast<char *>(vorrat.nehmen(n));
        std::memset(erster, 'x', n);
        vorrat.zurueckgeben(erster, n);
        vorrat.zurueckgeben(klein, n / 4);

        const std::size_t mehr = n + n / 2; // beyond the eighth to spare
        char *gewachsen = static_cast<char *>(vorrat.nehmen(mehr));
        QVERIFY(ausgerichtet(gewachsen));
        QCOMPARE(gewachsen[0], 'x');
        QCOMPARE(gewachsen[n - 1], 'x');
        gewachsen[mehr - 1] = 'y';
        if (gewachsen != erster)
            QVERIFY(!abgebildet(erster));
        // Only the small block is kept: the large one went into the new.
        QVERIFY(vorrat.vorraetig() < n / 2);
        QVERIFY(vorrat.vorraetig() >= n / 4);
        vorrat.zurueckgeben(gewachsen, mehr);
        QCOMPARE(vorrat.vorraetig(), vorrat.abgebildet());
    }

    // What a rebuild took stays for the next; what it did not take goes at its end, and
    // everything when a much smaller catalogue comes; the pool's end unmaps what it still keeps.
    void freigabe()
    {
        const std::size_t n = 4 * MiB;
        char *block = nullptr;
        {
            Speichervorrat vorrat;
            vorrat.neuerAufbau();
            vorrat.dateiGroesse(100 * MiB);
            block = static_cast<char *>(vorrat.nehmen(n));
            block[0] = 1;
            vorrat.zurueckgeben(block, n);
            vorrat.aufbauBeendet();
            QVERIFY(abgebildet(block));
            vorrat.neuerAufbau(); // one that takes nothing of that size
            vorrat.dateiGroesse(100 * MiB);
            QVERIFY(abgebildet(block));
            vorrat.aufbauBeendet();
            QVERIFY(!abgebildet(block));
            QCOMPARE(vorrat.abgebildet(), std::size_t{0});

            vorrat.neuerAufbau();
            block = static_cast<char *>(vorrat.nehmen(n));
            vorrat.zurueckgeben(block, n);
            vorrat.aufbauBeendet();
            vorrat.neuerAufbau();
            vorrat.dateiGroesse(20 * MiB); // a fifth of the catalogue before
            QVERIFY(!abgebildet(block));
            QCOMPARE(vorrat.abgebildet(), std::size_t{0});

            block = static_cast<char *>(vorrat.nehmen(n));
            block[n - 1] = 1;
            vorrat.zurueckgeben(block, n);
            vorrat.aufbauBeendet();
            vorrat.neuerAufbau();
            vorrat.dateiGroesse(20 * MiB);
            QVERIFY(abgebildet(block));
        }
        QVERIFY(!abgebildet(block));
    }

    // Containers with the pool's allocator: the room of one goes to the next of its size, and
    // moving a container takes its pool along, so that its room goes back there.
    void behaelter()
    {
        if (!TLM_GROSSE_SEITEN)
            QSKIP("under AddressSanitizer large arrays come from the checked heap");
        Speichervorrat vorrat;
        const std::size_t n = MiB; // 4 MiB of numbers
        const std::uint32_t *vorher = nullptr;
        {
            GrossesFeld<std::uint32_t> feld(n, 7u, GrosseSeiten<std::uint32_t>(&vorrat));
            vorher = feld.data();
            QVERIFY(ausgerichtet(vorher));
            GrossesFeld<std::uint32_t> bewegt;
            bewegt = std::move(feld);
            QCOMPARE(bewegt.get_allocator().vorrat(), &vorrat);
            QCOMPARE(vorrat.vorraetig(), std::size_t{0});
        }
        QCOMPARE(vorrat.vorraetig(), vorrat.abgebildet());
        GrossesFeld<std::uint32_t> neu{GrosseSeiten<std::uint32_t>(&vorrat)};
        neu.reserve(n);
        QCOMPARE(neu.data(), vorher);
        QCOMPARE(vorrat.vorraetig(), std::size_t{0});

        std::vector<std::uint32_t, GrosseSeiten<std::uint32_t>> klein(16, 0u, GrosseSeiten<std::uint32_t>(&vorrat));
        QCOMPARE(vorrat.vorraetig(), std::size_t{0}); // small arrays come from the heap
    }

    // Rebuilds of one catalogue, the view before let go first (as the window does) or still
    // held while the next is built: from the third on, a rebuild maps nothing new, its arrays
    // all in kept room.
    void wiederholterAufbau_data()
    {
        QTest::addColumn<bool>("vorherGehalten");
        QTest::newRow("view before let go") << false;
        QTest::newRow("view before held") << true;
    }

    void wiederholterAufbau()
    {
        QFETCH(bool, vorherGehalten);
        if (!TLM_GROSSE_SEITEN)
            QSKIP("under AddressSanitizer large arrays come from the checked heap");
        constexpr std::uint32_t Saetze = 120000; // names of 24 bytes: beyond a huge page of text
        const auto vorrat = std::make_shared<Speichervorrat>();
        std::shared_ptr<Ansicht> gezeigt;
        std::size_t nachZweitem = 0;
        for (int aufbau = 1; aufbau <= 4; ++aufbau) {
            if (!vorherGehalten)
                gezeigt.reset();
            AnsichtsAufbau a(QStringLiteral("Alles"), false, vorrat);
            for (std::uint32_t i = 0; i < Saetze; ++i) {
                TSatz satz{};
                satz.Kategorie.setzen(QStringLiteral("Kategorie %1").arg(i % 5));
                satz.ProgrammName.setzen(QStringLiteral("Langer Programmname %1").arg(i, 6, 10, QLatin1Char('0')));
                a.satzAufnehmen(satz, i);
            }
            a.ordnen(true);
            QCOMPARE(a.ergebnis()->anzahlSaetze(), std::size_t{Saetze});
            gezeigt = a.ergebnis();
            if (aufbau == 2)
                nachZweitem = vorrat->abgebildet();
        }
        QVERIFY(nachZweitem > 0);
        QCOMPARE(vorrat->abgebildet(), nachZweitem);
        gezeigt.reset();
        QCOMPARE(vorrat->vorraetig(), vorrat->abgebildet());
    }
};

QTEST_MAIN(TstSpeichervorrat)
#include "tst_speichervorrat.moc"
