/*
 * Checks what AnsichtsAufbau makes of some six thousand awkward records, and the lists that
 * Auswahlwechsel derives from a finished view. The first test gives the same records to the
 * builder and to a plain model of standard containers that uses the Kollation comparisons
 * directly, then turns both results into strings and compares them. The second test has no model:
 * a fresh rebuild under the new choice is its yardstick. Both identify a record by its position in
 * the catalogue, so records have to be written or handed over in exactly the order in which they
 * are counted.
 */
#include "store/Zeichensatz.h"
#include "view/AnsichtsAufbau.h"
#include "view/Auswahlwechsel.h"
#include "view/Kollation.h"

#include "StoreTestHilfe.h"

#include "store/Dateibefehle.h"
#include "store/KatalogDatei.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>
#include <optional>

// The order of list, selector and tree on a catalogue full of names that differ only in case,
// accents, blanks or signs, against an oracle that sorts the plain texts one comparison at a time.
class TestAnsichtsordnung : public QObject {
    Q_OBJECT

    struct Roh {
        // Both texts are kept as QString, apart from any TSatz, so that the expected order is
        // worked out from the plain text and not from what the builder stored.
        QString kategorie;
        QString name;
    };

    // The seed is fixed, so each call returns the same records in the same order and a failure can
    // be repeated. The result is 6000 random records followed by 4 rounds of 34 hand-picked names,
    // 6136 in all. Adding a random draw anywhere in the loop changes all the records after it.
    static QList<Roh> katalog()
    {
        // Short pieces that are easily confused make equal and nearly equal names frequent. The
        // categories hold three special cases: "Tools" beside "tools", "Alles", which is also the
        // name of the choice that shows everything, and "~L~", which marks a record to be left
        // out.
        const QStringList stuecke = {"a", "A", "ä", "Ä", "b", "B", "ss", "ß", "e", "é", " ", "1", "-", "o", "Ö"};
        const QStringList kategorien = {"Tools", "tools", "Spiele", "Äpfel", "apfel", "Alles", "~L~", "B"};
        QRandomGenerator zufall(7);
        QList<Roh> saetze;
        for (int i = 0; i < 6000; ++i) {
            // Every character a file can hold stands first or second in some names, and many
            // names begin alike.
            QString name;
            // Takes zero, one or two leading characters by turns, with codes from 1 to 255; code 0
            // is never drawn. For i = 5 there are two of them, followed by up to three pieces. For
            // i = 6 there are none, and if no piece is drawn either the name is empty.
            for (int z = i % 3; z > 0; --z)
                name += Zeichensatz::zeichen(static_cast<unsigned char>(1 + zufall.bounded(255)));
            for (int n = zufall.bounded(4); n > 0; --n)
                name += stuecke[zufall.bounded(static_cast<int>(stuecke.size()))];
            saetze.append({kategorien[zufall.bounded(static_cast<int>(kategorien.size()))], name});
        }
        // Texts whose order only the collator knows: ignorable and other signs, letters that
        // count twice, a middle dot after l, texts equal but for case.
        const QStringList knifflig = {"a",
                                      QStringLiteral("a\u0001"),
                                      QStringLiteral("\u0001a"),
                                      "A",
                                      "ä",
                                      "a-",
                                      "a b",
                                      "ab",
                                      "ss",
                                      "ß",
                                      "SS",
                                      "s",
                                      "sß",
                                      "l·x",
                                      "lx",
                                      "l·",
                                      "L·X",
                                      "-",
                                      "",
                                      " ",
                                      "a ",
                                      "æ",
                                      "ae",
                                      "Æb",
                                      "ø",
                                      "o",
                                      "ob",
                                      "\u00a0a",
                                      "0",
                                      "9a",
                                      "a9",
                                      "é",
                                      "E",
                                      "e-"};
        // Four rounds over three categories put each name into "Tools", "tools" and "Spiele", one
        // of them twice. "ab" has length 2 and goes to Spiele, Tools, tools and Spiele again.
        // Equal names under different keys are therefore certain, both across the list and within
        // one tree node.
        for (int i = 0; i < 4; ++i)
            for (const QString &name : knifflig)
                saetze.append({kategorien[(i + name.size()) % 3], name});
        return saetze;
    }

    // The file lies in the caller's temporary directory and vanishes with it, so that directory
    // has to outlive every use of the returned path. A failed open ends the whole test program, as
    // a helper that returns a string cannot use QVERIFY.
    static QString katalogDatei(const QTemporaryDir &ordner)
    {
        const QString pfad = ordner.filePath(QStringLiteral("k.tmd"));
        QFile datei(pfad);
        if (!datei.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture %s", qPrintable(pfad));
        for (const Roh &r : katalog()) {
            // A new, initialised record for each round keeps texts of the previous one out of the
            // bytes that are written raw below.
            TSatz s{};
            s.Kategorie.setzen(r.kategorie);
            s.ProgrammName.setzen(r.name);
            datei.write(reinterpret_cast<const char *>(&s), sizeof s);
        }
        return pfad;
    }

    // The threshold for splitting has to be set before ausDatei, which does the reading. The view
    // is returned as a shared pointer and so outlives the local builder.
    static std::shared_ptr<Ansicht> aufgebaut(const QString &pfad, const QString &auswahl, bool suche, bool geteilt)
    {
        AnsichtsAufbau aufbau(auswahl, suche);
        if (geteilt)
            aufbau.teilenAb(2);
        aufbau.ausDatei(pfad);
        return aufbau.ergebnis();
    }

    // Puts the key behind each name, since many names occur more than once and names alone would
    // not show two equal ones in the wrong order.
    static QStringList eintraege(const Ansicht &a)
    {
        QStringList e;
        for (std::size_t z = 0; z < a.liste.size(); ++z)
            e << a.name(z) + QLatin1Char('#') + QString::number(a.liste[z].index);
        return e;
    }

    // Keys are ordered as decimal text and not as numbers: 10 comes before 2, because '1' is less
    // than '2'.
    static bool schluesselTextKleiner(std::uint32_t a, std::uint32_t b)
    {
        return QString::number(a) < QString::number(b);
    }

private slots:
    // The rows vary how the view is built, while the expected result depends on the choice alone.
    // A bucket of n bits spans 2 to the power n ranks, so 2, 1 and 3 stand for the 4, 2 and 8
    // ranks in the row names.
    void ordnung_data()
    {
        QTest::addColumn<QString>("auswahl");
        QTest::addColumn<bool>("geteilt");
        QTest::addColumn<bool>("ohneFaden");
        QTest::addColumn<int>("eimerBits"); // 0: as built
        QTest::newRow("all") << "Alles" << false << false << 0;
        QTest::newRow("one category") << "Tools" << false << false << 0;
        // Read from a file in two halves at once: the halves' names and categories merged.
        QTest::newRow("all, two halves") << "Alles" << true << false << 0;
        QTest::newRow("one category, two halves") << "Tools" << true << false << 0;
        // The same halves one after the other, where no thread can start.
        QTest::newRow("all, two halves, no thread") << "Alles" << true << true << 0;
        // The list counted out in buckets of a few ranks, as a catalogue of millions of names is.
        QTest::newRow("all, buckets of 4 ranks") << "Alles" << false << false << 2;
        QTest::newRow("one category, buckets of 2 ranks") << "Tools" << false << false << 1;
        QTest::newRow("all, two halves, buckets of 8 ranks") << "Alles" << true << false << 3;
    }

    void ordnung()
    {
        QFETCH(QString, auswahl);
        QFETCH(bool, geteilt);
        QFETCH(bool, ohneFaden);
        QFETCH(int, eimerBits);
        // The guard is created for the row without threads only and lives until the function ends,
        // so it covers the whole build and is released even when a failed check returns early.
        std::optional<StoreTest::OhneFaeden> ohne;
        if (ohneFaden)
            ohne.emplace();
        const Kollation &k = Kollation::deutsch();
        const QList<Roh> saetze = katalog();

        AnsichtsAufbau aufbau(auswahl, false);
        if (eimerBits > 0)
            aufbau.eimerBits(static_cast<unsigned>(eimerBits));
        QTemporaryDir ordner;
        QFile datei(ordner.filePath(QStringLiteral("k.tmd")));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        // The index i is the key in both branches: it is passed to satzAufnehmen directly, or it
        // arises from the record's position in the file. That lets one expected result serve both
        // ways of building.
        for (int i = 0; i < saetze.size(); ++i) {
            TSatz s{};
            s.Kategorie.setzen(saetze[i].kategorie);
            s.ProgrammName.setzen(saetze[i].name);
            if (geteilt)
                datei.write(reinterpret_cast<const char *>(&s), sizeof s);
            else
                aufbau.satzAufnehmen(s, static_cast<std::uint32_t>(i));
        }
        // Closing flushes what QFile still buffers; without it ausDatei could find a shorter file
        // than was written.
        datei.close();
        if (geteilt) {
            aufbau.teilenAb(2);
            aufbau.ausDatei(datei.fileName());
        } else {
            // Records handed over one by one need this closing call before the result is taken.
            // The branch that reads a file goes without it and still has to deliver a sorted tree.
            aufbau.ordnen(true);
        }
        const Ansicht &a = *aufbau.ergebnis();

        struct Posten {
            QString name;
            std::uint32_t index;
        };
        std::vector<Posten> liste;
        std::map<QString, QStringList> baum;
        // Starts with "Alles", so the check for duplicates below also keeps records of that
        // category from adding a second entry.
        QStringList auswahlErwartet = {"Alles"};
        for (int i = 0; i < saetze.size(); ++i) {
            const Roh &r = saetze[i];
            // A marked record appears in none of the three expected results, but i still counts
            // it, so the records behind it keep their keys.
            if (r.kategorie == QLatin1String("~L~"))
                continue;
            // The choice "Alles" takes every unmarked record, whatever its category. Any other
            // choice is compared exactly, so "Tools" does not take "tools".
            if (auswahl == QLatin1String("Alles") || r.kategorie == auswahl)
                liste.push_back({r.name, static_cast<std::uint32_t>(i)});
            if (!auswahlErwartet.contains(r.kategorie))
                auswahlErwartet << r.kategorie;
            // Records of the category "Alles" are listed and searchable but get no node in the
            // tree.
            if (r.kategorie != QLatin1String("Alles"))
                baum[r.kategorie] << r.name + QLatin1Char('#') + QString::number(i);
        }
        // Names that the collation puts in neither order count as equal and are then decided by
        // the key as text. Without that second step std::sort could leave equal names in any
        // order, and the comparison with the view would depend on chance.
        std::sort(liste.begin(), liste.end(), [&](const Posten &x, const Posten &y) {
            if (k.listeKleiner(x.name, y.name) || k.listeKleiner(y.name, x.name))
                return k.listeKleiner(x.name, y.name);
            return schluesselTextKleiner(x.index, y.index);
        });
        // Categories that tie in the list order, such as "Tools" and "tools", are decided by the
        // tree order.
        std::sort(auswahlErwartet.begin(), auswahlErwartet.end(), [&](const QString &x, const QString &y) {
            if (k.listeKleiner(x, y) || k.listeKleiner(y, x))
                return k.listeKleiner(x, y);
            return k.baumKleiner(x, y);
        });
        QStringList baumErwartet;
        QStringList kategorienImBaum;
        for (const auto &[kategorie, namen] : baum)
            kategorienImBaum << kategorie;
        // The map has its keys in plain code unit order, which is not the order of the tree, so
        // they are sorted once more.
        std::sort(kategorienImBaum.begin(), kategorienImBaum.end(),
                  [&](const QString &x, const QString &y) { return k.baumKleiner(x, y); });
        for (const QString &kategorie : kategorienImBaum) {
            QStringList namen = baum[kategorie];
            // Equal names stay in the order of their records.
            std::stable_sort(namen.begin(), namen.end(), [&](const QString &x, const QString &y) {
                // Cuts off the last '#' and the key behind it before comparing. Counting from the
                // end matters because a random name can hold a '#' itself: "a#b#12" gives "a#b".
                // Leaving the key in would let it decide between equal names.
                return k.baumKleiner(x.section(QLatin1Char('#'), 0, -2), y.section(QLatin1Char('#'), 0, -2));
            });
            baumErwartet << kategorie + QLatin1Char('(') + namen.join(QLatin1Char('|')) + QLatin1Char(')');
        }

        QStringList listeIst, listeErwartet;
        for (std::size_t z = 0; z < a.liste.size(); ++z)
            listeIst << a.name(z) + QLatin1Char('#') + QString::number(a.liste[z].index);
        for (const Posten &p : liste)
            listeErwartet << p.name + QLatin1Char('#') + QString::number(p.index);
        QCOMPARE(listeIst, listeErwartet);
        QCOMPARE(a.auswahlTexte(), auswahlErwartet);
        QStringList baumIst;
        // Walks the tree as it stands, without sorting, so that a wrong order of categories or
        // programs shows in the strings.
        for (const Kategorieknoten &knoten : a.baum) {
            QStringList namen;
            for (const Programmknoten &p : knoten.programme)
                namen << a.namen.text(a.nameVon(p.index)) + QLatin1Char('#') + QString::number(p.index);
            baumIst << a.kategorien.text(knoten.kategorie) + QLatin1Char('(') + namen.join(QLatin1Char('|'))
                           + QLatin1Char(')');
        }
        QCOMPARE(baumIst, baumErwartet);
        QVERIFY(a.baumSortiert);
    }

    // A new choice over the unchanged file takes its list from the view shown: the same list a
    // rebuild under that choice gives, from any view shown before.
    void wechsel_data()
    {
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<bool>("vorherSuche");
        QTest::addColumn<QString>("auswahl");
        QTest::addColumn<bool>("suche");
        QTest::addColumn<bool>("geteilt");
        QTest::newRow("category") << "Alles" << false << "Tools" << false << false;
        QTest::newRow("category, two halves") << "Alles" << false << "tools" << false << true;
        // The view shown first lists only "Spiele", so the new list cannot come from filtering the
        // old one; it has to be found in the rest of the view.
        QTest::newRow("category with umlaut") << "Spiele" << false << QStringLiteral("Äpfel") << false << false;
        QTest::newRow("category after search") << "a" << true << "B" << false << true;
        QTest::newRow("category not in file") << "Alles" << false << "Nichts" << false << false;
        QTest::newRow("the mark as category") << "Alles" << false << "~L~" << false << false;
        QTest::newRow("category unstorable") << "Alles" << false << QStringLiteral("\u20ac") << false << false;
        QTest::newRow("search, duplicates and case") << "Alles" << false << "ss" << true << false;
        QTest::newRow("search with umlaut, two halves") << "Tools" << false << QStringLiteral("Ä") << true << true;
        // Records of the category "Alles" have no tree node, but a search finds them.
        QTest::newRow("search for the category Alles") << "Alles" << false << "Alles" << true << false;
        QTest::newRow("search without hits") << "Alles" << false << "qqq" << true << false;
        QTest::newRow("empty search") << "Spiele" << false << "" << true << false;
    }

    void wechsel()
    {
        QFETCH(QString, vorher);
        QFETCH(bool, vorherSuche);
        QFETCH(QString, auswahl);
        QFETCH(bool, suche);
        QFETCH(bool, geteilt);
        QTemporaryDir ordner;
        const QString pfad = katalogDatei(ordner);
        const std::shared_ptr<Ansicht> ansicht = aufgebaut(pfad, vorher, vorherSuche, geteilt);
        // Built with the opposite setting for splitting, so each row also compares a file read in
        // halves with the same file read in one go.
        const std::shared_ptr<Ansicht> neu = aufgebaut(pfad, auswahl, suche, !geteilt);

        const Ansichtsauswahl wahl(auswahl, suche);
        KatalogDatei datei = KatalogDatei::oeffnen(pfad, KatalogDatei::Zugriff::Lesen);
        QVERIFY(Auswahlwechsel::moeglich(*ansicht, datei.stand()));
        // Changing the category needs nothing but the view, while a search also reads the file and
        // may come back without a list. Wrapping the first in an optional gives both one type.
        const std::optional<GrossesFeld<Listenposten>> liste
            = suche ? Auswahlwechsel::suche(*ansicht, *wahl.suche, datei)
                    : std::optional<GrossesFeld<Listenposten>>(Auswahlwechsel::kategorie(*ansicht, wahl));
        datei.schliessen();
        QVERIFY(liste);
        // Only the list is exchanged. Its names are then looked up through the old view, so the
        // comparison also shows that the new entries fit that view's own tables.
        ansicht->liste = *liste;
        QCOMPARE(eintraege(*ansicht), eintraege(*neu));
        // Two empty lists would compare as equal, so the choice that surely has records must yield
        // some.
        if (auswahl == QLatin1String("Tools"))
            QVERIFY(!ansicht->liste.empty());

        // A view changed since it was read, or a file written since, takes no new choice.
        QFile nachher(pfad);
        QVERIFY(nachher.open(QIODevice::Append));
        // One record of zeros makes the file longer by exactly one record, which changes its
        // stand.
        QCOMPARE(nachher.write(QByteArray(static_cast<int>(SatzGroesse), '\0')), static_cast<qint64>(SatzGroesse));
        nachher.close();
        const std::optional<Dateistand> stand = Dateibefehle::standVon(pfad);
        QVERIFY(stand);
        QVERIFY(!Auswahlwechsel::moeglich(*ansicht, *stand));
        // With the new stand copied into the view, both sides agree again, yet the change must
        // still be refused: an equal stand alone does not make an old view fit the file.
        ansicht->stand = *stand;
        QVERIFY(!Auswahlwechsel::moeglich(*ansicht, *stand));
    }
};

// The class with Q_OBJECT sits in this source file, so the moc output has to be included behind
// it.
QTEST_MAIN(TestAnsichtsordnung)
#include "tst_ansichtsordnung.moc"
