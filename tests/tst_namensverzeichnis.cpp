#include "view/Namensverzeichnis.h"
#include "view/Speichervorrat.h"

#include <QTest>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

enum class Art { Zaehler, GleicherPlatz, GleicherStreuwert };

std::string text(char vorsilbe, std::uint32_t i)
{
    return vorsilbe + std::to_string(i);
}

std::vector<std::string> zaehler(char vorsilbe, std::uint32_t anzahl)
{
    std::vector<std::string> texte;
    for (std::uint32_t i = 0; i < anzahl; ++i)
        texte.push_back(text(vorsilbe, i));
    return texte;
}

// The first `anzahl` texts whose hashes agree in their low `bits` bits: in a table of at most
// 2^bits slots they all start probing at the same slot, and only the rest of the hash or the
// bytes tell them apart.
std::vector<std::string> gleicheTiefeBits(unsigned bits, std::size_t anzahl)
{
    const std::uint32_t maske = (std::uint32_t{1} << bits) - 1;
    const std::uint32_t ziel = Namensverzeichnis::streuwert(text('g', 0)) & maske;
    std::vector<std::string> texte;
    for (std::uint32_t i = 0; texte.size() < anzahl; ++i) {
        std::string t = text('g', i);
        if ((Namensverzeichnis::streuwert(t) & maske) == ziel)
            texte.push_back(std::move(t));
    }
    return texte;
}

// Pairs of different texts with the same 32-bit hash, found among `kandidaten` short texts:
// in any table they share slot and every bit beside the id, so only the bytes tell them apart.
std::vector<std::pair<std::string, std::string>> gleicheStreuwerte(std::uint32_t kandidaten)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> werte;
    werte.reserve(kandidaten);
    for (std::uint32_t i = 0; i < kandidaten; ++i)
        werte.emplace_back(Namensverzeichnis::streuwert(text('s', i)), i);
    std::sort(werte.begin(), werte.end());
    std::vector<std::pair<std::string, std::string>> paare;
    for (std::size_t k = 1; k < werte.size(); ++k)
        if (werte[k].first == werte[k - 1].first)
            paare.emplace_back(text('s', werte[k - 1].second), text('s', werte[k].second));
    return paare;
}

// `besondere` spread among `fuellung`, so that the table grows while they are taken up.
std::vector<std::string> verschraenkt(const std::vector<std::string> &besondere,
                                      const std::vector<std::string> &fuellung)
{
    std::vector<std::string> texte;
    const std::size_t je = fuellung.size() / std::max<std::size_t>(besondere.size(), 1) + 1;
    std::size_t b = 0;
    for (std::size_t i = 0; i < fuellung.size(); ++i) {
        if (i % je == 0 && b < besondere.size())
            texte.push_back(besondere[b++]);
        texte.push_back(fuellung[i]);
    }
    texte.insert(texte.end(), besondere.begin() + static_cast<std::ptrdiff_t>(b), besondere.end());
    return texte;
}

} // namespace

Q_DECLARE_METATYPE(Art)

// The table of distinct texts: each text its own id, in the order texts first come, found again
// after the table has grown, and a text never taken up not found, even where its hash agrees with
// that of a text taken up in part or in whole.
class TstNamensverzeichnis : public QObject {
    Q_OBJECT

private slots:
    void idsBleiben_data()
    {
        QTest::addColumn<Art>("art");
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<int>("vorab");
        QTest::addColumn<bool>("mitVorrat");
        QTest::newRow("counter, growing from empty") << Art::Zaehler << 5000 << 0 << false;
        QTest::newRow("counter, reserved ahead") << Art::Zaehler << 5000 << 5000 << false;
        QTest::newRow("counter, reserved for fewer") << Art::Zaehler << 5000 << 700 << false;
        // Tables from 2 MiB on are mapped on their own, here from a pool.
        QTest::newRow("counter, large tables from a pool") << Art::Zaehler << 400000 << 0 << true;
        QTest::newRow("same low hash bits, growing") << Art::GleicherPlatz << 2000 << 0 << false;
        QTest::newRow("same low hash bits, reserved") << Art::GleicherPlatz << 2000 << 12000 << false;
        QTest::newRow("same hash, growing") << Art::GleicherStreuwert << 2000 << 0 << false;
        QTest::newRow("same hash, reserved") << Art::GleicherStreuwert << 2000 << 12000 << false;
    }

    void idsBleiben()
    {
        QFETCH(Art, art);
        QFETCH(int, anzahl);
        QFETCH(int, vorab);
        QFETCH(bool, mitVorrat);

        // What is taken up first, and what is asked for before it is taken up afterwards.
        const std::vector<std::string> fuellung = zaehler('p', static_cast<std::uint32_t>(anzahl));
        std::vector<std::string> zuerst;
        std::vector<std::string> spaeter;
        switch (art) {
        case Art::Zaehler:
            zuerst = fuellung;
            zuerst.emplace_back();
            spaeter = zaehler('q', 1000);
            break;
        case Art::GleicherPlatz: {
            // 14 bits: one cluster in every table up to 16384 slots.
            std::vector<std::string> gleiche = gleicheTiefeBits(14, 180);
            spaeter.assign(gleiche.begin() + 150, gleiche.end());
            gleiche.resize(150);
            zuerst = verschraenkt(gleiche, fuellung);
            break;
        }
        case Art::GleicherStreuwert: {
            const auto paare = gleicheStreuwerte(600000);
            QVERIFY2(paare.size() >= 10, "too few texts of equal hash to show anything");
            std::vector<std::string> erste;
            for (const auto &[a, b] : paare) {
                QCOMPARE(Namensverzeichnis::streuwert(a), Namensverzeichnis::streuwert(b));
                erste.push_back(a);
                spaeter.push_back(b);
            }
            zuerst = verschraenkt(erste, fuellung);
            break;
        }
        }

        Speichervorrat vorrat;
        Namensverzeichnis verzeichnis(mitVorrat ? &vorrat : nullptr);
        QCOMPARE(verzeichnis.finden(zuerst.front()), Namensverzeichnis::Fehlt);
        if (vorab > 0)
            verzeichnis.reservieren(static_cast<std::size_t>(vorab));

        std::unordered_map<std::string, std::uint32_t> erwartet;
        std::size_t schritt = 0;
        // Every text once, and one taken before again, by both ways of taking up (the second as
        // while reading, the slot asked for first); a new text gets the next id.
        const auto aufnehmen = [&](const std::string &t) {
            const std::uint32_t id
                = ++schritt % 2 ? verzeichnis.aufnehmen(t) : verzeichnis.aufnehmen(t, verzeichnis.vormerken(t));
            const auto [ort, neu] = erwartet.emplace(t, static_cast<std::uint32_t>(erwartet.size()));
            if (id != ort->second)
                QFAIL(qPrintable(QStringLiteral("\"%1\" (%2 neu): id %3 statt %4")
                                     .arg(QString::fromStdString(t))
                                     .arg(neu)
                                     .arg(id)
                                     .arg(ort->second)));
        };
        const auto pruefen = [&] {
            QCOMPARE(verzeichnis.anzahl(), erwartet.size());
            for (const auto &[t, id] : erwartet) {
                QCOMPARE(verzeichnis.finden(t), id);
                QCOMPARE(verzeichnis.bytes(id), std::string_view(t));
            }
        };

        for (std::size_t i = 0; i < zuerst.size(); ++i) {
            aufnehmen(zuerst[i]);
            if (QTest::currentTestFailed())
                return;
            aufnehmen(zuerst[i / 2]);
            if (QTest::currentTestFailed())
                return;
        }
        pruefen();
        if (QTest::currentTestFailed())
            return;
        for (const std::string &t : spaeter)
            QCOMPARE(verzeichnis.finden(t), Namensverzeichnis::Fehlt);

        for (const std::string &t : spaeter) {
            aufnehmen(t);
            if (QTest::currentTestFailed())
                return;
        }
        pruefen();
    }
};

QTEST_MAIN(TstNamensverzeichnis)
#include "tst_namensverzeichnis.moc"
