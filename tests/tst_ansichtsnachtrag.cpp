/*
 * Drives a catalogue window through its own widgets and holds it against a second window that
 * opens the same file afresh. One test plays sixty random steps per seed: a single generator picks
 * the catalogue, the commands and the texts, while a few local variables follow what the view
 * should be showing, so the second window can be brought to the same view. A spy on the list model
 * tells a rebuild from a change in place. The other test makes one store from a table, then lets
 * file reads fail while a category is chosen. Both keep their files in one temporary folder and
 * look at the collected stops before comparing.
 */
#include "Fensterelement.h"
#include "Fensterzugriff.h"
#include "Katalogbau.h"
#include "TestDialoge.h"

#include "store/Dateibefehle.h"
#include "store/Dateisystem.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cerrno>

// Every read of a file fails while it lives: a rebuild cannot read the records.
class LeseFehler : public Dateisystem {
public:
    // The object's scope bounds the failure: the constructor hands the object to Dateisystem, the
    // destructor passes nullptr. Two of them must not overlap, because the end of the inner one
    // would pass nullptr while the outer still lives.
    LeseFehler() { Dateisystem::setzen(this); }
    // A copy's destructor would pass nullptr as well and so end the failure too early.
    LeseFehler(const LeseFehler &) = delete;
    LeseFehler &operator=(const LeseFehler &) = delete;
    ~LeseFehler() override { Dateisystem::setzen(nullptr); }
    // A negated errno value, with the buffer left untouched. Reading is the one operation
    // overridden here; the others stay as the base class has them.
    long long lesen(int, void *, std::size_t) override { return -EIO; }
};

// A store changes the view in place. Random sequences of "Neu", "Speichern", "Loeschen",
// category choices, searches, compactions and appends by another program run on random
// catalogues; after every step the window must show exactly what a window rebuilt from the file
// shows, and a store must have changed the view in place exactly when the view showed the whole
// file as the store found it.
class TestAnsichtsnachtrag : public QObject {
    Q_OBJECT

    QTemporaryDir m_ordner;

    // Few texts, so that names and categories recur, in case variants, with umlauts and blanks.
    static const QStringList &namen()
    {
        // Twenty-four names for at most 29 records at the start, so repeats are frequent. Pairs
        // such as "ß" and "ss", "Zip 2" and "zip 10", or " Zip" and "Zip " put the ordering and
        // the notion of equal names to the test.
        static const QStringList n = {"Editor", "editor", "EDITOR",   "Äpfel",    "äpfel", "Apfel",  "Zip", " Zip",
                                      "Zip ",   "Z ip",   "ß",        "ss",       "Öl",    "Oel",    "a",   "A",
                                      "10",     "9",      "Büro-Kit", "büro kit", "Zip 2", "zip 10", "a9",  "A10"};
        return n;
    }
    static const QStringList &kategorien()
    {
        // "Alles", the empty text and a single blank occur as categories of records too, next to
        // ordinary ones.
        static const QStringList k
            = {"Tools", "tools", "TOOLS", "Spiele", "Äpfel", "apfel", "Alles", "", " ", "Büro", "B"};
        return k;
    }
    static const QStringList &suchen()
    {
        // No name or category above contains "nichts", while "e" and "1" occur in several of them.
        static const QStringList s = {"e", "zip", "Ä", "ss", "Alles", "1", "nichts"};
        return s;
    }

    static QString eines(QRandomGenerator &z, const QStringList &aus)
    {
        // bounded(n) yields 0 to n - 1, so the list must not be empty. The cast selects the int
        // overload.
        return aus[z.bounded(static_cast<int>(aus.size()))];
    }

    QList<Testsatz> katalog(QRandomGenerator &z) const
    {
        // The braces evaluate their entries from left to right, so category, name and number are
        // drawn in a fixed order and a seed gives the same catalogue again.
        QList<Testsatz> saetze;
        // The count is drawn once, in the loop's start: 0 to 29 records, so a sequence may begin
        // with an empty catalogue. About one record in eight gets "~L~" in place of a listed
        // category.
        for (int i = z.bounded(30); i > 0; --i)
            saetze.append({z.bounded(8) == 0 ? QStringLiteral("~L~") : eines(z, kategorien()), eines(z, namen()),
                           QStringLiteral("Text %1").arg(z.bounded(100))});
        return saetze;
    }

    // Every program node leads back to its category node.
    static bool elternStimmen(const TTLM_Formular &f)
    {
        // Looks at two levels, the categories and the programs below them, and stops at the first
        // index whose parent() does not give back the index it was made from. An empty tree
        // passes.
        const QAbstractItemModel *m = element<QTreeView>(f, "Baum")->model();
        for (int k = 0; k < m->rowCount(); ++k) {
            const QModelIndex kat = m->index(k, 0);
            for (int p = 0; p < m->rowCount(kat); ++p)
                if (m->parent(m->index(p, 0, kat)) != kat)
                    return false;
        }
        return true;
    }

    static void zeileWaehlen(TTLM_Formular &f, QRandomGenerator &z)
    {
        // The list must hold at least one row, or there is no row to draw; folgen() checks its row
        // count before calling. The row is set through the selection model, so the window hears of
        // it by the model's signals, without a mouse click.
        const QAbstractItemModel *m = element<QListView>(f, "ListBoxProgrammName")->model();
        element<QListView>(f, "ListBoxProgrammName")
            ->selectionModel()
            ->setCurrentIndex(m->index(z.bounded(m->rowCount()), 0), QItemSelectionModel::ClearAndSelect);
    }

private slots:
    void folgen_data()
    {
        QTest::addColumn<quint32>("saat");
        // Twelve rows, each a sequence of its own. A row that fails can be run again by its name,
        // for instance "seed 7".
        for (quint32 saat = 1; saat <= 12; ++saat)
            QTest::addRow("seed %u", saat) << saat;
    }

    void folgen()
    {
        QFETCH(quint32, saat);
        // Catalogue and steps draw from this one generator, so an added or removed draw shifts
        // everything that follows it for the same seed.
        QRandomGenerator z(saat);
        TestDialoge dialoge;
        TestShell shell;
        // The folder lives as long as the test object, so each seed needs a file name of its own.
        const QString pfad = m_ordner.filePath(QStringLiteral("k%1.tmd").arg(saat));
        auto f = fensterMitKatalog(dialoge, shell, pfad, katalog(z), false);
        // What the window's view should now be showing: a category, or the search text while suche
        // is true. Each branch below keeps the two in step with its command, because the fresh
        // window is brought to this view before the comparison.
        QString auswahl = Ansicht::Alles;
        bool suche = false;
        // Counts the stores, deletions included, that found the whole file in view; the end of the
        // test demands at least one.
        int anOrt = 0;
        // A rebuild fills the list anew; a change in place never does.
        QSignalSpy neuGefuellt(element<QListView>(*f, "ListBoxProgrammName")->model(), &QAbstractItemModel::modelReset);
        bool fremd = false;                // another program appended since the view was built
        TTLM_Formular neu(dialoge, shell); // opened anew after every step

        // A name new to the file, stored in place, then a category chosen or a search: the
        // new choice takes its list from the view the store changed, by the ranks it kept.
        bool neuerName = false;
        int wahlNachNeuemNamen = 0;
        int sucheNachNeuemNamen = 0;

        for (int schritt = 0; schritt < 60; ++schritt) {
            // 0 to 2 store a new record, 3 and 4 save a chosen one, 5 deletes, 6 chooses a
            // category, 7 searches, 8 compacts, 9 appends from outside. With an empty list 3, 4
            // and 5 have no row to act on and end in the last branch, as an append from outside.
            int art = z.bounded(10);
            // Left to the draw above, a choice or search would follow a new name in 2 of 10 cases.
            // Forcing it half of the time raises that to about 6 in 10, so that every seed can
            // reach the case.
            if (neuerName && z.bounded(2) == 0)
                art = 6 + z.bounded(2);
            // Both counters read the flag the previous step left, so they must come before it is
            // cleared. A bool adds 0 or 1.
            wahlNachNeuemNamen += neuerName && art == 6;
            sucheNachNeuemNamen += neuerName && art == 7;
            neuerName = false;
            // Must be taken before the command runs, since the branches overwrite all three
            // variables. It is the expected answer to whether a store changes the view in place.
            const bool ganzeDatei = !suche && auswahl == Ansicht::Alles && !fremd;
            const qsizetype vorher = neuGefuellt.count();
            const int zeilen = element<QListView>(*f, "ListBoxProgrammName")->model()->rowCount();
            bool gespeichert = false;
            QString was;
            // 3 and 4 need a row to select, while a new record can be stored from whatever the
            // fields hold.
            if (art <= 2 || ((art == 3 || art == 4) && zeilen > 0)) {
                if (art >= 3)
                    zeileWaehlen(*f, z);
                // 4 replaces both category and name, the others each with an even chance, so 3 may
                // save a record under its old category and name.
                if (art == 4 || z.bounded(2) == 0)
                    element<QLineEdit>(*f, "Kategorie")->setText(eines(z, kategorien()));
                // Now and then a name with a number, new to the file.
                if (art == 4 || z.bounded(2) == 0)
                    element<QLineEdit>(*f, "ProgrammName")
                        ->setText(eines(z, namen()) + (z.bounded(3) == 0 ? QString::number(z.bounded(20)) : QString()));
                // The step number gives each store a description that no earlier step of this
                // sequence wrote.
                element<QPlainTextEdit>(*f, "Beschreibung")->setPlainText(QStringLiteral("Schritt %1").arg(schritt));
                const bool anhaengen = art <= 2;
                // List entries begin with the name followed by "~~~". With the separator included,
                // "Zip" does not match an entry for "Zip 2".
                const QString name = element<QLineEdit>(*f, "ProgrammName")->text() + QStringLiteral("~~~");
                // Read before the click, since afterwards the stored name would be in the list
                // itself.
                const QStringList eintraege = listenEintraege(*f);
                // The list can prove a name new only when it shows the whole file, hence
                // ganzeDatei. The comparison respects case, so "editor" counts as new beside
                // "Editor".
                neuerName = ganzeDatei && std::none_of(eintraege.begin(), eintraege.end(), [&](const QString &e) {
                                return e.startsWith(name);
                            });
                was = anhaengen ? QStringLiteral("Neu") : QStringLiteral("Speichern");
                (anhaengen ? element<QPushButton>(*f, "Satz_Neu") : element<QPushButton>(*f, "Satz_Speichern"))
                    ->click();
                gespeichert = true;
            } else if (art == 5 && zeilen > 0) {
                zeileWaehlen(*f, z);
                was = QStringLiteral("Loeschen");
                element<QPushButton>(*f, "Satz_Loeschen")->click();
                gespeichert = true;
            } else if (art == 6) {
                const int item = z.bounded(element<QComboBox>(*f, "ComboBoxKategorie")->count());
                // The item's text as the user sees it: taking in what another program appended
                // may fill the selector anew.
                auswahl = element<QComboBox>(*f, "ComboBoxKategorie")->itemText(item);
                was = QStringLiteral("Kategorie ") + auswahl;
                // Emits the signal a user's pick sends; emitting it does not itself move the
                // current index.
                element<QComboBox>(*f, "ComboBoxKategorie")->activated(item);
                suche = false;
                fremd = false;
            } else if (art == 7) {
                was = QStringLiteral("Suche");
                element<QLineEdit>(*f, "EditSuchText")->clear(); // the same text again enables the button as well
                element<QLineEdit>(*f, "EditSuchText")->setText(eines(z, suchen()));
                // Read back from the field, so that the fresh window later searches for just the
                // text this one was given.
                auswahl = element<QLineEdit>(*f, "EditSuchText")->text();
                element<QPushButton>(*f, "ButtonSuche")->click();
                suche = true;
                fremd = false;
            } else if (art == 8) {
                was = QStringLiteral("Verdichten");
                element<QToolButton>(*f, "SpeedButtonSpeichern")->click();
                // The expected view goes back to the whole file only if the window reports the
                // file as saved; otherwise the old choice stays the one to compare with.
                if (f->statusTextVon(0) == QLatin1String(" Datei gespeichert")) {
                    auswahl = Ansicht::Alles;
                    suche = false;
                    fremd = false;
                }
            } else {
                // Another program appends: the window learns of it with its next store or rebuild.
                (void)Dateibefehle::anhaengen(pfad, testSatz({eines(z, kategorien()), eines(z, namen())}));
                fremd = true;
                // Skips the comparison: the fresh window would show the appended record already,
                // this one not yet.
                continue;
            }
            if (gespeichert) {
                // Both directions are checked. With ganzeDatei true the reset count must stay as
                // it was, for example 3 before and 3 after; with ganzeDatei false it must have
                // grown.
                QCOMPARE(neuGefuellt.count() == vorher, ganzeDatei);
                QCOMPARE(element<QComboBox>(*f, "ComboBoxKategorie")->currentText(), QString());
                anOrt += ganzeDatei;
                // After a store or a deletion the whole file is expected in view, whatever was
                // chosen before, and with it the records appended from outside.
                auswahl = Ansicht::Alles;
                suche = false;
                fremd = false;
            }
            // value(0) gives an empty string when there is no stop, where first() would need an
            // entry.
            QVERIFY2(dialoge.stopps.isEmpty(), qPrintable(dialoge.stopps.value(0)));

            // The same second window reopens the file after each compared step and is then given
            // the expected category or search.
            neu.katalogOeffnen(pfad);
            ansichtWaehlen(neu, auswahl, suche);
            const QString ort = QStringLiteral("step %1: %2").arg(schritt).arg(was);
            QVERIFY2(listenEintraege(*f) == listenEintraege(neu), qPrintable(ort));
            QVERIFY2(baumText(*f) == baumText(neu), qPrintable(ort));
            QVERIFY2(auswahlPunkte(*f) == auswahlPunkte(neu), qPrintable(ort));
            QVERIFY2(f->statusTextVon(1) == neu.statusTextVon(1), qPrintable(ort));
            // The counts are compared on their own, as counters kept along with a change in place
            // could drift while the lists still agree.
            QVERIFY2(f->anzahlSaetze() == neu.anzahlSaetze() && f->anzahlKategorien() == neu.anzahlKategorien()
                         && f->anzahlKnoten() == neu.anzahlKnoten(),
                     qPrintable(ort));
            QCOMPARE(element<QLabel>(*f, "PanelOverKategorie")->text(),
                     element<QLabel>(neu, "PanelOverKategorie")->text());
            // Equal tree texts do not prove the parent links, which a change in place has to keep
            // right for moved rows too.
            QVERIFY2(elternStimmen(*f), qPrintable(ort));
            QVERIFY(!element<QTreeView>(*f, "Baum")->selectionModel()->hasSelection());
            if (was == QLatin1String("Neu") || was == QLatin1String("Speichern")) {
                // The stored record is selected and shown, as after a rebuild.
                const int zeile = gewaehlteZeile(*f);
                // Must come before the next check, which uses the row as an index.
                QVERIFY2(zeile >= 0, qPrintable(ort));
                QVERIFY2(listenEintraege(*f)[zeile].startsWith(element<QLineEdit>(*f, "ProgrammName")->text()
                                                               + QStringLiteral("~~~")),
                         qPrintable(ort));
                QCOMPARE(f->statusTextVon(0), QStringLiteral(" Satz angezeigt"));
            } else if (was == QLatin1String("Loeschen")) {
                QCOMPARE(gewaehlteZeile(*f), -1);
                // With no record selected the field is expected to hold its own name as text.
                QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), QStringLiteral("ProgrammName"));
            }
        }
        // The sequences reach the cases they are about.
        QVERIFY(anOrt > 0);
        // Without this a seed could pass although none of its steps ever followed a newly stored
        // name with a choice or a search.
        QVERIFY(wahlNachNeuemNamen > 0 && sucheNachNeuemNamen > 0);
    }

    void wahlNachSpeichern_data()
    {
        QTest::addColumn<QString>("befehl"); // Neu, or Speichern or Loeschen of the first entry
        QTest::addColumn<QString>("kategorie");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("gewaehlt");
        QTest::newRow("a name there") << "Neu"
                                      << "Tools"
                                      << "Editor"
                                      << "Tools";
        QTest::newRow("a name there in other case") << "Neu"
                                                    << "Tools"
                                                    << "EDITOR"
                                                    << "Tools";
        // The catalogue below holds "ß" in the same category, so "ss" tests a name of different
        // spelling that may rank equal.
        QTest::newRow("a name the list holds equal") << "Neu"
                                                     << "Tools"
                                                     << "ss"
                                                     << "Tools";
        QTest::newRow("a new name between two") << "Neu"
                                                << "Tools" << QStringLiteral("Bär") << "Tools";
        QTest::newRow("a new name before all") << "Neu"
                                               << "Tools"
                                               << " 0"
                                               << "Tools";
        QTest::newRow("a new name after all") << "Neu"
                                              << "Tools"
                                              << "zzz"
                                              << "Tools";
        // Lands beside the stored "Zip 9" and "Zip 2", where comparing digits as characters or as
        // numbers gives different places.
        QTest::newRow("a new name with digits") << "Neu"
                                                << "Tools"
                                                << "Zip 10"
                                                << "Tools";
        QTest::newRow("a new name with umlaut") << "Neu"
                                                << "Spiele" << QStringLiteral("Öl") << "Spiele";
        // No record of the catalogue has this category, so the store itself has to bring it into
        // the view before it can be chosen.
        QTest::newRow("a new name and category") << "Neu"
                                                 << "Neuland"
                                                 << "Kit"
                                                 << "Neuland";
        QTest::newRow("renamed, the old name gone") << "Speichern"
                                                    << "Tools" << QStringLiteral("Ärger") << "Tools";
        // The record is stored under "Spiele" but "Tools" is chosen, so the list must come without
        // it.
        QTest::newRow("renamed into another category") << "Speichern"
                                                       << "Spiele"
                                                       << "Zip 3"
                                                       << "Tools";
        // Category and name stay empty here because the test fills no fields for a deletion.
        QTest::newRow("deleted") << "Loeschen"
                                 << ""
                                 << ""
                                 << "Spiele";
    }

    // A category chosen right after a store takes its list from the view the store changed in
    // place: the file's records can no longer be read, and the list still comes, the list of a
    // window opened on the file afterwards.
    void wahlNachSpeichern()
    {
        QFETCH(QString, befehl);
        QFETCH(QString, kategorie);
        QFETCH(QString, name);
        QFETCH(QString, gewaehlt);
        TestDialoge dialoge;
        TestShell shell;
        // The rows share this file name; each run starts by setting up the same nine records under
        // it.
        const QString pfad = m_ordner.filePath(QStringLiteral("wahl.tmd"));
        auto f = fensterMitKatalog(dialoge, shell, pfad,
                                   {{"Tools", "Editor"},
                                    {"Tools", QStringLiteral("ß")},
                                    {"Spiele", "Apfel"},
                                    {"Tools", "Zip 9"},
                                    {"Tools", "Zip 2"},
                                    {"Tools", "Oel"},
                                    {"Spiele", "Zip"},
                                    {"Alles", "Anton"},
                                    {"Tools", "Zip"}},
                                   false);
        // Saving and deleting need a selected record and take the first row; a new record needs
        // none.
        if (befehl != QLatin1String("Neu"))
            element<QListView>(*f, "ListBoxProgrammName")
                ->selectionModel()
                ->setCurrentIndex(element<QListView>(*f, "ListBoxProgrammName")->model()->index(0, 0),
                                  QItemSelectionModel::ClearAndSelect);
        if (befehl != QLatin1String("Loeschen")) {
            element<QLineEdit>(*f, "Kategorie")->setText(kategorie);
            element<QLineEdit>(*f, "ProgrammName")->setText(name);
        }
        // The command text completes the button's object name, "Speichern" giving
        // "Satz_Speichern", so the data rows must use these spellings.
        element<QPushButton>(*f, "Satz_" + befehl.toLatin1())->click();
        QVERIFY2(dialoge.stopps.isEmpty(), qPrintable(dialoge.stopps.value(0)));
        {
            // The failure has to start after the store and end with this block, because the fresh
            // window below must read the file.
            LeseFehler fehler;
            kategorieWaehlen(*f, gewaehlt);
        }
        // The second look covers the choice made while reads failed.
        QVERIFY2(dialoge.stopps.isEmpty(), qPrintable(dialoge.stopps.value(0)));

        TTLM_Formular neu(dialoge, shell);
        neu.katalogOeffnen(pfad);
        kategorieWaehlen(neu, gewaehlt);
        QCOMPARE(listenEintraege(*f), listenEintraege(neu));
        QCOMPARE(baumText(*f), baumText(neu));
        QCOMPARE(auswahlPunkte(*f), auswahlPunkte(neu));
        // Two empty lists would compare equal, so the comparison above proves something only if
        // there are entries.
        QVERIFY(!listenEintraege(*f).isEmpty());
    }
};

// The class with Q_OBJECT stands in this source file, so its generated code has to be included
// after it.
QTEST_MAIN(TestAnsichtsnachtrag)
#include "tst_ansichtsnachtrag.moc"
