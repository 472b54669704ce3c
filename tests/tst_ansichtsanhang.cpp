#include "Katalogbau.h"

#include "store/Dateibefehle.h"
#include "store/KatalogDatei.h"
#include "view/AnsichtsAnhang.h"
#include "view/AnsichtsAufbau.h"
#include "view/Auswahlwechsel.h"
#include "view/Dateiaenderung.h"
#include "view/Nachfuehrtakt.h"

#include <QTemporaryDir>
#include <QTest>

#include <random>

// How a view follows its catalogue without a window: records appended elsewhere taken in by
// reading only them, ending where a rebuild ends; which change needs what; and how often a
// burst of changes leads to an update.

namespace {

// Everything a view shows, as texts: list, tree, selector, and whether it knows the file as a
// catalogue at its stand.
QStringList beschreibung(const Ansicht &a)
{
    QStringList zeilen;
    for (std::size_t z = 0; z < a.anzahlSaetze(); ++z)
        zeilen << a.name(z) + QLatin1Char('#') + QString::number(a.liste[z].index);
    for (const Kategorieknoten &k : a.baum) {
        QStringList programme;
        for (const Programmknoten &p : k.programme)
            programme << a.namen.text(a.nameVon(p.index)) + QLatin1Char('#') + QString::number(p.index);
        zeilen << a.kategorien.text(k.kategorie) + QLatin1Char('(') + programme.join(QLatin1Char(','))
                      + QLatin1Char(')');
    }
    zeilen << QStringLiteral("Auswahl: ") + a.auswahlTexte().join(QLatin1Char('|'));
    zeilen << QStringLiteral("geprüft: %1").arg(a.alsKatalogGeprueft == a.stand);
    zeilen << QStringLiteral("Rest: ") + QString::fromLatin1(QByteArray::fromStdString(a.fragment).toHex());
    return zeilen;
}

std::shared_ptr<Ansicht> aufbauen(const QString &pfad, const QString &auswahl, bool suche)
{
    AnsichtsAufbau aufbau(auswahl, suche);
    aufbau.ausDatei(pfad);
    return aufbau.ergebnis();
}

// Names and categories the collation orders in ways easy to get wrong: case, umlauts, digits,
// the empty text, names the list holds equal ("ß" and "ss"), "Alles" as a record's category;
// "~L~" marks a record deleted. Every fourth name has a number after it, so that appended
// records bring names new to the view, between those there.
QByteArray zufallsSaetze(std::mt19937 &zufall, int anzahl)
{
    static const QStringList namen{"anton", "Anton", "Ärger", "Aerger", "zeta", "Zeta", "b1",
                                   "B1",    "b10",   "",      "Émile",  "ab",   "ß",    "ss"};
    static const QStringList kategorien{"Tools", "tools", "Spiele", "Alles", "", "Äpfel", "Apfel", "~L~"};
    QByteArray roh;
    for (int i = 0; i < anzahl; ++i) {
        QString name = namen[static_cast<int>(zufall() % namen.size())];
        if (zufall() % 4 == 0)
            name += QString::number(zufall() % 12);
        const TSatz s = testSatz({kategorien[static_cast<int>(zufall() % kategorien.size())], name});
        roh += bytesVon(s);
    }
    return roh;
}

QStringList eintraege(const Ansicht &a, const GrossesFeld<Listenposten> &liste)
{
    QStringList e;
    for (const Listenposten &p : liste)
        e << a.namen.text(a.nameVon(p.index)) + QLatin1Char('#') + QString::number(p.index);
    return e;
}

// Every category of the view and some searches, chosen over the file as the view knows it: the
// list taken from the view without a rebuild, and the list a rebuild under that choice shows.
void wechselnWieAufbau(const Ansicht &ansicht, const QString &pfad)
{
    QList<QPair<QString, bool>> auswahlen{{"an", true}, {QStringLiteral("Ä"), true}, {"1", true}, {"ss", true}};
    for (const QString &k : ansicht.auswahlTexte())
        if (k != Ansicht::Alles)
            auswahlen.append({k, false});
    for (const auto &[auswahl, suche] : auswahlen) {
        const Ansichtsauswahl wahl(auswahl, suche);
        KatalogDatei datei = KatalogDatei::oeffnen(pfad, KatalogDatei::Zugriff::Lesen);
        QVERIFY2(Auswahlwechsel::moeglich(ansicht, datei.stand()), qPrintable(auswahl));
        const std::optional<GrossesFeld<Listenposten>> liste
            = suche ? Auswahlwechsel::suche(ansicht, *wahl.suche, datei)
                    : std::optional<GrossesFeld<Listenposten>>(Auswahlwechsel::kategorie(ansicht, wahl));
        datei.schliessen();
        QVERIFY2(liste, qPrintable(auswahl));
        const std::shared_ptr<Ansicht> frisch = aufbauen(pfad, auswahl, suche);
        QCOMPARE(eintraege(ansicht, *liste), eintraege(*frisch, frisch->liste));
    }
}

void anhaengen(const QString &pfad, const QByteArray &roh)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::Append));
    QCOMPARE(f.write(roh), roh.size());
}

} // namespace

class TestAnsichtsAnhang : public QObject {
    Q_OBJECT

private slots:
    void wieAufbau_data()
    {
        QTest::addColumn<unsigned>("saat");
        QTest::addColumn<int>("vorher");
        QTest::addColumn<int>("dazu");
        QTest::addColumn<QString>("auswahl");
        QTest::addColumn<bool>("suche");
        QTest::addColumn<QByteArray>("rest"); // a torn end after the appended records
        // The beginning of a valid record, and bytes no record begins with.
        const QByteArray rest[]
            = {QByteArray(), bytesVon(testSatz({"Tools", "Anton"})).left(100), QByteArray(5, '\xff')};
        // The last two: a single record appended, as another window stores one.
        for (unsigned saat = 1; saat <= 14; ++saat) {
            const int vorher = saat % 4 == 0 ? 0 : static_cast<int>(saat * 37 % 300);
            const int dazu = saat > 12 ? 1 : static_cast<int>(1 + saat * 53 % 200);
            const QByteArray &r = rest[saat % 3];
            QTest::addRow("Alles %u", saat) << saat << vorher << dazu << QStringLiteral("Alles") << false << r;
            QTest::addRow("Kategorie %u", saat) << saat << vorher << dazu << QStringLiteral("Tools") << false << r;
            QTest::addRow("Suche %u", saat) << saat << vorher << dazu << QStringLiteral("an") << true << r;
        }
    }

    // Records appended to a random catalogue, taken into the view read before, leave it exactly
    // as a rebuild from the whole file: list, tree, selector, the catalogue check and a torn end
    // after them.
    void wieAufbau()
    {
        QFETCH(unsigned, saat);
        QFETCH(int, vorher);
        QFETCH(int, dazu);
        QFETCH(QString, auswahl);
        QFETCH(bool, suche);
        QFETCH(QByteArray, rest);
        std::mt19937 zufall(saat);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("k.tmd"));
        QFile(pfad).open(QIODevice::WriteOnly);
        anhaengen(pfad, zufallsSaetze(zufall, vorher));
        const std::shared_ptr<Ansicht> ansicht = aufbauen(pfad, auswahl, suche);

        anhaengen(pfad, zufallsSaetze(zufall, dazu) + rest);
        QCOMPARE(Dateiaenderung::zwischen(ansicht->stand, true, Dateibefehle::standVon(pfad)),
                 Dateiaenderung::Art::Angehaengt);
        KatalogDatei datei = KatalogDatei::oeffnen(pfad);
        AnsichtsAnhang::aufnehmen(*ansicht, Ansichtsauswahl(auswahl, suche), datei);
        datei.schliessen();

        const std::shared_ptr<Ansicht> frisch = aufbauen(pfad, auswahl, suche);
        QCOMPARE(beschreibung(*ansicht), beschreibung(*frisch));
        QVERIFY(ansicht->stand == frisch->stand);
        // Its names' ranks, those of the new names too, give the next choice its list.
        wechselnWieAufbau(*ansicht, pfad);
        if (QTest::currentTestFailed())
            return;

        // And again after a second append, onto the ranks the first one left (behind a torn end
        // an append is no longer one).
        if (!rest.isEmpty())
            return;
        anhaengen(pfad, zufallsSaetze(zufall, dazu));
        KatalogDatei zweite = KatalogDatei::oeffnen(pfad);
        AnsichtsAnhang::aufnehmen(*ansicht, Ansichtsauswahl(auswahl, suche), zweite);
        zweite.schliessen();
        QCOMPARE(beschreibung(*ansicht), beschreibung(*aufbauen(pfad, auswahl, suche)));
        wechselnWieAufbau(*ansicht, pfad);
    }

    void art_data()
    {
        QTest::addColumn<QString>("aenderung");
        QTest::addColumn<bool>("ganzGelesen");
        QTest::addColumn<int>("art");
        using A = Dateiaenderung::Art;
        QTest::newRow("nichts") << "nichts" << true << int(A::Keine);
        QTest::newRow("angehängt") << "anhaengen" << true << int(A::Angehaengt);
        QTest::newRow("angehängt, Ansicht nur zum Teil gelesen") << "anhaengen" << false << int(A::Geaendert);
        QTest::newRow("angehängt an ein Bruchstück") << "bruchstueck" << true << int(A::Geaendert);
        QTest::newRow("Bruchstück überschrieben") << "bruchstueckAendern" << true << int(A::Geaendert);
        QTest::newRow("Satz überschrieben") << "ueberschreiben" << true << int(A::Geaendert);
        QTest::newRow("gekürzt") << "kuerzen" << true << int(A::Geaendert);
        QTest::newRow("größer ersetzt") << "ersetzen" << true << int(A::Geaendert);
        QTest::newRow("gelöscht") << "loeschen" << true << int(A::Verschwunden);
    }

    // What a change of the file needs, told from the stand alone: a real file, changed as another
    // program changes it.
    void art()
    {
        QFETCH(QString, aenderung);
        QFETCH(bool, ganzGelesen);
        QFETCH(int, art);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("k.tmd"));
        katalogSchreiben(pfad, {{"Tools", "Anton"}, {"Tools", "Berta"}});
        if (aenderung.startsWith("bruchstueck"))
            anhaengen(pfad, "xy");
        const Dateistand gelesen = *Dateibefehle::standVon(pfad);
        QTest::qWait(30); // a later modification time, also on a coarse clock
        const QByteArray satz = bytesVon(testSatz({"Spiele", "Caesar"}));
        if (aenderung == "anhaengen" || aenderung == "bruchstueck") {
            anhaengen(pfad, satz);
        } else if (aenderung == "bruchstueckAendern") {
            // The same size, other bytes: only a rebuild sees the new fragment.
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(2 * SatzGroesse));
            QCOMPARE(f.write("ab"), 2);
        } else if (aenderung == "ueberschreiben") {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(SatzGroesse));
            f.write(satz);
        } else if (aenderung == "kuerzen") {
            QVERIFY(QFile(pfad).resize(SatzGroesse));
        } else if (aenderung == "ersetzen") {
            katalogSchreiben(ordner.filePath("neu.tmd"), {{"X", "A"}, {"X", "B"}, {"X", "C"}});
            QVERIFY(QFile::remove(pfad));
            QVERIFY(QFile::rename(ordner.filePath("neu.tmd"), pfad));
        } else if (aenderung == "loeschen") {
            QVERIFY(QFile::remove(pfad));
        }
        QCOMPARE(int(Dateiaenderung::zwischen(gelesen, ganzGelesen, Dateibefehle::standVon(pfad))), art);
    }

    void takt_data()
    {
        QTest::addColumn<QList<int>>("aenderungen"); // milliseconds at which changes are seen
        QList<int> dreiSekunden, zweiSchuebe, knapp;
        for (int t = 0; t <= 3000; t += 7)
            dreiSekunden << t;
        for (int t = 0; t <= 1000; t += 10)
            zweiSchuebe << t << t + 3000;
        std::sort(zweiSchuebe.begin(), zweiSchuebe.end());
        for (int t = 0; t <= 5000; t += 499)
            knapp << t;
        QTest::newRow("eine Änderung") << QList<int>{100};
        QTest::newRow("drei Sekunden lang") << dreiSekunden;
        QTest::newRow("zwei Schübe") << zweiSchuebe;
        QTest::newRow("knapp unter dem Abstand") << knapp;
    }

    // A burst of changes leads to at most one update per half second and one after its end:
    // each change is taken by an update within half a second of it, and no update runs later
    // than needed.
    void takt()
    {
        QFETCH(QList<int>, aenderungen);
        Nachfuehrtakt takt;
        QList<std::int64_t> laeufe;
        int naechste = 0;
        for (std::int64_t t = 0; t <= aenderungen.last() + 2000; ++t) {
            while (naechste < aenderungen.size() && aenderungen[naechste] == t) {
                takt.gemeldet(t);
                ++naechste;
            }
            if (const std::optional<std::int64_t> faellig = takt.faellig(); faellig && *faellig <= t) {
                takt.gelaufen(t);
                laeufe << t;
            }
        }
        QVERIFY(!takt.faellig());
        for (int i = 1; i < laeufe.size(); ++i)
            QVERIFY2(laeufe[i] - laeufe[i - 1] >= Nachfuehrtakt::Abstand, qPrintable(QString::number(laeufe[i])));
        for (const int t : aenderungen) {
            const auto danach = std::find_if(laeufe.begin(), laeufe.end(), [&](std::int64_t l) { return l >= t; });
            QVERIFY2(danach != laeufe.end() && *danach - t <= Nachfuehrtakt::Abstand, qPrintable(QString::number(t)));
        }
        const std::int64_t dauer = aenderungen.last() - aenderungen.first();
        QVERIFY(laeufe.size() <= dauer / Nachfuehrtakt::Abstand + 2);
        QVERIFY(laeufe.last() >= aenderungen.last());
    }
};

QTEST_GUILESS_MAIN(TestAnsichtsAnhang)
#include "tst_ansichtsanhang.moc"
