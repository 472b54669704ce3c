/*
 * Drives the real window, TTLM_Formular, with small catalogues written to a temporary file and
 * reads the outcome back from its widgets. Test helpers stand in for dialogs and shell, so message
 * boxes, reports and chosen files can be recorded or supplied without a user. File access goes
 * through a replaceable Dateisystem object, which lets some tests fail a chosen read or observe
 * the cursor during reads. One test bypasses the window and calls AnsichtsAufbau directly, to
 * control how a file is split. Keys are record positions counted from 0 and appear in list entries
 * as "name~~~key".
 */
#include "Fensterelement.h"
#include "Fensterzugriff.h"
#include "Katalogbau.h"
#include "TestDialoge.h"

#include "PruefDateisystem.h"

#include "store/Fehler.h"
#include "view/AnsichtsAufbau.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <numeric>

// Lets lists of test records travel through addColumn and QFETCH, which store their values as meta
// types.
Q_DECLARE_METATYPE(QList<Testsatz>)

namespace {

// Fails every read that begins at byte `stelle` of a file with EIO.
struct BlockFehler : Dateisystem {
    // No read begins at a negative offset, so nothing fails until a test sets this.
    std::int64_t stelle = -1;
    // The offset at which the next read of each descriptor begins. A descriptor that was never
    // positioned starts at 0, the value the map creates for it.
    std::map<int, std::int64_t> position;
    // Installs itself for the whole process when created and takes itself out when destroyed. The
    // object therefore has to stay alive as long as files are to fail, and it also affects files
    // opened before it existed.
    BlockFehler() { Dateisystem::setzen(this); }
    ~BlockFehler() override { Dateisystem::setzen(nullptr); }
    long long suchen(int fd, std::int64_t p) override
    {
        position[fd] = p;
        return Dateisystem::suchen(fd, p);
    }
    long long lesen(int fd, void *ziel, std::size_t n) override
    {
        // Only the exact start counts: a read that begins earlier and runs across the offset
        // succeeds. The tests therefore have to choose an offset at which a block really begins.
        if (position[fd] == stelle)
            return -EIO;
        const long long r = Dateisystem::lesen(fd, ziel, n);
        // An error or the end of the file does not move the position, so repeating a failed read
        // at the same place fails again.
        position[fd] += r > 0 ? r : 0;
        return r;
    }
};

} // namespace

// The view rebuild on the real window: list, selector, tree, counters and file line.
class TestAnzeigeAufbau : public QObject {
    Q_OBJECT

    QTemporaryDir m_ordner;
    // Shared by all the tests of this class. A test that expects certain boxes clears stopps right
    // before the step it checks, so that boxes from opening the file do not mix in.
    TestDialoge m_dialoge;
    TestShell m_shell;

    // Writes to the same path each time. A second call replaces the catalogue under an open
    // window, just as another program would.
    QString katalog(const QList<Testsatz> &saetze)
    {
        const QString pfad = m_ordner.filePath(QStringLiteral("k.tmd"));
        katalogSchreiben(pfad, saetze);
        return pfad;
    }

private slots:
    // Each row gives the records, the choice and then all that the window should show. The list
    // depends on the choice, whereas selector and tree describe the whole file: with "Tools"
    // picked the list has two entries, but "Spiele" stays in both of the others.
    void aufbau_data()
    {
        QTest::addColumn<QList<Testsatz>>("saetze");
        QTest::addColumn<QString>("auswahl");
        QTest::addColumn<bool>("suche");
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<QStringList>("kategorien");
        QTest::addColumn<QString>("baum");
        QTest::addColumn<QString>("zaehler");

        const QList<Testsatz> drei = {{"Tools", "Editor"}, {"Spiele", "Solitaer"}, {"Tools", "Zip"}};
        const QStringList alleSpieleTools = {"Alles", "Spiele", "Tools"};
        QTest::newRow("three records, all")
            << drei << "Alles" << false << QStringList{"Editor~~~0", "Solitaer~~~1", "Zip~~~2"} << alleSpieleTools
            << "Spiele(Solitaer) Tools(Editor,Zip)"
            << "[Sätze:3, Kategorien:2]";
        QTest::newRow("category picked") << drei << "Tools" << false << QStringList{"Editor~~~0", "Zip~~~2"}
                                         << alleSpieleTools << "Spiele(Solitaer) Tools(Editor,Zip)"
                                         << "[Sätze:2, Kategorien:2]";
        // The records hold "Tools" but not "tools", so the list is empty, although the same two
        // texts are equal for sorting.
        QTest::newRow("category compared exactly")
            << drei << "tools" << false << QStringList{} << alleSpieleTools << "Spiele(Solitaer) Tools(Editor,Zip)"
            << "[Sätze:0, Kategorien:2]";
        // The marked record 1 is missing from list, tree and counters, but still takes up its key,
        // which is why C has 2 and not 1.
        QTest::newRow("marked record keeps later indexes")
            << QList<Testsatz>{{"Tools", "A"}, {"~L~", "B"}, {"Tools", "C"}} << "Alles" << false
            << QStringList{"A~~~0", "C~~~2"} << QStringList{"Alles", "Tools"} << "Tools(A,C)"
            << "[Sätze:2, Kategorien:1]";
        // The second hit comes from the record's third text, so a search looks further than the
        // program name. Picking nothing but names would miss it.
        QTest::newRow("search ignores case of a-z")
            << QList<Testsatz>{{"Tools", "Editor"}, {"Spiele", "Solitaer", "mit EDITOR"}, {"Tools", "Zip"}} << "edit"
            << true << QStringList{"Editor~~~0", "Solitaer~~~1"} << alleSpieleTools
            << "Spiele(Solitaer) Tools(Editor,Zip)"
            << "[Sätze:2, Kategorien:2]";
        // An order written out by hand, not by the collator the code uses: case is ignored, and
        // names equal but for case go by their keys.
        QTest::newRow("list ignores case")
            << QList<Testsatz>{{"T", "Beta"}, {"T", "beta"}, {"T", "alpha"}} << "Alles" << false
            << QStringList{"alpha~~~2", "Beta~~~0", "beta~~~1"} << QStringList{"Alles", "T"} << "T(alpha,beta,Beta)"
            << "[Sätze:3, Kategorien:1]";
        // Only a to z are folded in a search. The lower case umlaut typed here does not match the
        // capital one in the record, although sorting would put them together.
        QTest::newRow("search: umlauts must match exactly")
            << QList<Testsatz>{{"Obst", "Äpfel"}} << "äpfel" << true << QStringList{} << QStringList{"Alles", "Obst"}
            << "Obst(Äpfel)"
            << "[Sätze:0, Kategorien:1]";
        QTest::newRow("search: umlaut found as typed")
            << QList<Testsatz>{{"Obst", "Äpfel"}, {"Obst", "Birnen", "gröSSer"}} << "Äpf" << true
            << QStringList{"Äpfel~~~0"} << QStringList{"Alles", "Obst"} << "Obst(Äpfel,Birnen)"
            << "[Sätze:1, Kategorien:1]";
        // An empty text occurs in every name, so a plain substring test would return all three
        // records; the expected list is empty instead.
        QTest::newRow("empty search finds nothing")
            << drei << "" << true << QStringList{} << alleSpieleTools << "Spiele(Solitaer) Tools(Editor,Zip)"
            << "[Sätze:0, Kategorien:2]";

        // Eleven records are the fewest that produce a key of two digits. The records 2 and 10
        // share the name "Editor", and as text "10" comes first. The keys of the other nine have
        // one digit each and stay in numerical order.
        QList<Testsatz> elf;
        for (int i = 0; i < 11; ++i)
            elf.append(Testsatz{"Tools", (i == 2 || i == 10) ? "Editor" : "Xaver"});
        QStringList elfListe = {"Editor~~~10", "Editor~~~2"};
        for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9})
            elfListe << QStringLiteral("Xaver~~~%1").arg(i);
        // clang-format off
        QTest::newRow("same names sort by key as text") << elf << "Alles" << false << elfListe
            << QStringList{"Alles", "Tools"} << "Tools(Editor,Editor,Xaver,Xaver,Xaver,Xaver,Xaver,Xaver,Xaver,Xaver,Xaver)"
            << "[Sätze:11, Kategorien:1]";
        // Sorting by character codes would put "Gamma" before "beta", since capitals have the
        // lower codes. The expected order has "beta" in the middle.
        QTest::newRow("list and selector ignore case")
            << QList<Testsatz>{{"zubehör", "beta"}, {"Audio", "Gamma"}, {"büro", "Alpha"}} << "Alles" << false
            << QStringList{"Alpha~~~2", "beta~~~0", "Gamma~~~1"} << QStringList{"Alles", "Audio", "büro", "zubehör"}
            << "Audio(Gamma) büro(Alpha) zubehör(beta)" << "[Sätze:3, Kategorien:3]";
        // The record counts under Sätze and is in the list, but its category adds neither a second
        // selector entry nor a tree node, so Kategorien stays at 1.
        QTest::newRow("category Alles: listed, no node")
            << QList<Testsatz>{{"Alles", "Prog"}, {"Tools", "Editor"}} << "Alles" << false
            << QStringList{"Editor~~~1", "Prog~~~0"} << QStringList{"Alles", "Tools"} << "Tools(Editor)"
            << "[Sätze:2, Kategorien:1]";
        // The two spellings tie when case is ignored, and the tree's order then puts the lower
        // case one first, in the selector as well. They are still counted as two categories.
        QTest::newRow("categories differing in case are two")
            << QList<Testsatz>{{"Tools", "A"}, {"tools", "B"}} << "Alles" << false
            << QStringList{"A~~~0", "B~~~1"} << QStringList{"Alles", "tools", "Tools"} << "tools(B) Tools(A)"
            << "[Sätze:2, Kategorien:2]";
        // The name is in none of the three records, so the test first has to open a file that
        // holds it, as with "tools" above.
        QTest::newRow("filter without hits") << drei << "Nichts" << false << QStringList{} << alleSpieleTools
            << "Spiele(Solitaer) Tools(Editor,Zip)" << "[Sätze:0, Kategorien:2]";
        // clang-format on
    }

    void aufbau()
    {
        QFETCH(QList<Testsatz>, saetze);
        QFETCH(QString, auswahl);
        QFETCH(bool, suche);
        QFETCH(QStringList, liste);
        QFETCH(QStringList, kategorien);
        QFETCH(QString, baum);
        QFETCH(QString, zaehler);
        TTLM_Formular f(m_dialoge, m_shell);
        // A category no record holds is one the user can still choose: from a selector filled
        // while the file had it, before another program took its last record.
        const bool entfernt
            = !suche && auswahl != QLatin1String("Alles")
              && std::none_of(saetze.begin(), saetze.end(), [&](const Testsatz &t) { return t.kategorie == auswahl; });
        // For the choice "tools" the window opens four records, the last being {"tools",
        // "Entfernt"}. The file is then rewritten with the original three, so the choice is made
        // against a catalogue that no longer has it and "Entfernt" must not appear anywhere.
        f.katalogOeffnen(katalog(entfernt ? saetze + QList<Testsatz>{{auswahl, "Entfernt"}} : saetze));
        if (entfernt)
            katalog(saetze);
        ansichtWaehlen(f, auswahl, suche);

        QCOMPARE(listenEintraege(f), liste);
        QCOMPARE(auswahlPunkte(f), kategorien);
        QCOMPARE(baumText(f), baum);
        QCOMPARE(f.statusTextVon(1), QStringLiteral(" Datei: ") + f.dateiName() + QLatin1Char(' ') + zaehler);
        QCOMPARE(element<QLabel>(f, "PanelOverKategorie")->text(), auswahl);
        // Counts the entries in the list, not the records in the file: with "Tools" picked it is 2
        // of 3.
        QCOMPARE(f.anzahlSaetze(), std::size_t(listenEintraege(f).size()));
        // Includes the entry "Alles" and is therefore one more than the number in the file line: 3
        // here where that line says Kategorien:2.
        QCOMPARE(f.anzahlKategorien(), std::size_t(auswahlPunkte(f).size()));
        QVERIFY(m_dialoge.stopps.isEmpty());
    }

    // A length byte above its field's capacity counts as the capacity: the name and the
    // category end at 30 characters and never take in the next field's bytes.
    void laengenbyteUeberKapazitaet()
    {
        const QByteArray kategorie = "Kategorie mit dreissig Zeichen";
        const QByteArray name = "Programmname mit 30 Zeichen ..";
        // Both texts must fill their 30 characters completely. A shorter one would leave unused
        // bytes inside the field, and cutting at 30 would then bring those into the result.
        QCOMPARE(kategorie.size() + name.size(), 60);
        QByteArray roh = satzVonHand({kategorie, name, "Beschreibung", "Linux", "1.0", "Netz", "0", "01.02.2003"});
        // Byte 0 is the length of the category and its 30 characters follow, so the length of the
        // name is at 1 + 30 = 31. A length of 200 taken at its word would run through the name and
        // into the fields behind it, all of which hold text and would show.
        roh[0] = char(200);
        roh[31] = char(200);
        const QString pfad = m_ordner.filePath(QStringLiteral("k.tmd"));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly | QIODevice::Truncate) && datei.write(roh) == roh.size());
        datei.close();

        TTLM_Formular f(m_dialoge, m_shell);
        f.katalogOeffnen(pfad);
        // The texts are pure ASCII, so their conversion does not depend on the character set of
        // the catalogue.
        const QString kat = QString::fromLatin1(kategorie);
        const QString nam = QString::fromLatin1(name);
        QCOMPARE(listenEintraege(f), QStringList{nam + QStringLiteral("~~~0")});
        QCOMPARE(auswahlPunkte(f), (QStringList{QStringLiteral("Alles"), kat}));
        QCOMPARE(baumText(f), kat + QLatin1Char('(') + nam + QLatin1Char(')'));
        QVERIFY(m_dialoge.stopps.isEmpty());
    }

    // "Drucken..." is there only with a catalogue shown, and reports the list as it stands.
    void drucken_BerichtDerGezeigtenListe()
    {
        TTLM_Formular f(m_dialoge, m_shell);
        QAction *drucken = element<QAction>(f, "Drucken");
        // Has to be checked before a file is opened, as opening one enables the action.
        QVERIFY(!drucken->isEnabled());
        QCOMPARE(drucken->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        f.katalogOeffnen(katalog({{"Tools", "Zip"}, {"Spiele", "Solitaer"}, {"Tools", "Editor"}}));
        QVERIFY(drucken->isEnabled());
        auto *auswahl = element<QComboBox>(f, "ComboBoxKategorie");
        const int tools = auswahl->findText(QStringLiteral("Tools"));
        // Setting the index from code does not make Qt emit activated, which reports a choice by
        // the user, so the signal is sent by hand.
        auswahl->setCurrentIndex(tools);
        emit auswahl->activated(tools);
        drucken->trigger();
        QCOMPARE(m_dialoge.gedruckt.size(), 1);
        const Berichtsinhalt &bericht = m_dialoge.gedruckt.first();
        QCOMPARE(bericht.sicht, QStringLiteral("Tools"));
        QCOMPARE(bericht.gruppen.size(), std::size_t(1));
        QCOMPARE(bericht.gruppen[0].kategorie, QStringLiteral("Tools"));
        // The report follows the list's order by name, not the file's: "Editor" is record 2 and
        // comes before "Zip", record 0. "Solitaer", record 1, belongs to another category and is
        // left out.
        QCOMPARE(bericht.gruppen[0].indexe, (std::vector<std::uint32_t>{2, 0}));
        element<QLineEdit>(f, "EditSuchText")->setText(QStringLiteral("Sol"));
        element<QPushButton>(f, "ButtonSuche")->click();
        drucken->trigger();
        // The same action now reports the search, and its title tells a search text from a
        // category of the same name.
        QCOMPARE(m_dialoge.gedruckt.last().sicht, QStringLiteral("Suche: Sol"));
        QVERIFY(m_dialoge.stopps.isEmpty());
    }

    void eintragVersteckt_SchluesselNieSichtbar()
    {
        TTLM_Formular f(m_dialoge, m_shell);
        f.katalogOeffnen(katalog({{"Tools", "Editor"}}));
        const QModelIndex zeile = element<QListView>(f, "ListBoxProgrammName")->model()->index(0, 0);
        QCOMPARE(zeile.data().toString(), QStringLiteral("Editor"));
        // The full entry, with padding and key, is available only under its own role; the text
        // shown is the bare name. The scroll bar is checked as well, because it would offer a way
        // to the hidden part.
        QCOMPARE(zeile.data(ProgrammListeModell::EintragRolle).toString(),
                 QStringLiteral("Editor") + QString(82, QLatin1Char(' ')) + QStringLiteral("~~~0"));
        QCOMPARE(element<QListView>(f, "ListBoxProgrammName")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    void nachAufbau_ZustaendeDerKnoepfe()
    {
        TTLM_Formular f(m_dialoge, m_shell);
        // Typed before the file is opened, to show that opening replaces what the fields hold.
        element<QLineEdit>(f, "Kategorie")->setText(QStringLiteral("getippt"));
        f.katalogOeffnen(katalog({{"Tools", "Editor"}}));
        QVERIFY(element<QPushButton>(f, "Satz_Neu")->isEnabled());
        QVERIFY(!element<QPushButton>(f, "Satz_Speichern")->isEnabled());
        QVERIFY(!element<QPushButton>(f, "Satz_Loeschen")->isEnabled());
        // The widgets have different classes, and a braced list needs a single element type, hence
        // the casts to their common base.
        for (QWidget *w : {static_cast<QWidget *>(element<QTreeView>(f, "Baum")),
                           static_cast<QWidget *>(element<QLineEdit>(f, "EditSuchText")),
                           static_cast<QWidget *>(element<QToolButton>(f, "SpeedButtonSpeichern")),
                           static_cast<QWidget *>(element<QToolButton>(f, "SpeedButtonLoeschen"))})
            QVERIFY(w->isEnabled());
        QVERIFY(element<QAction>(f, "Speichern")->isEnabled() && element<QAction>(f, "SpeichernUnter")->isEnabled()
                && element<QAction>(f, "Loeschen")->isEnabled());
        // After opening, each field shows its own name, not the data of the first record; no
        // record is selected yet.
        QCOMPARE(element<QLineEdit>(f, "Kategorie")->text(), QStringLiteral("Kategorie"));
        QCOMPARE(element<QPlainTextEdit>(f, "Beschreibung")->toPlainText(), QStringLiteral("Beschreibung"));
        QVERIFY(!element<QListView>(f, "ListBoxProgrammName")->selectionModel()->hasSelection());
        QCOMPARE(element<QComboBox>(f, "ComboBoxKategorie")->currentText(), QString());
        // One node for the category and one for the program below it.
        QCOMPARE(f.anzahlKnoten(), std::size_t(2));
    }

    void leseFehler_AnsichtBleibtSoWeitSieKam()
    {
        TTLM_Formular f(m_dialoge, m_shell);
        const QString pfad = katalog({{"Zeta", "Z"}, {"Alpha", "A"}});
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::Append));
        datei.write("bruchstueck");
        datei.close();
        // Reading the fragment after the two records fails.
        BlockFehler fs;
        // A record takes 423 bytes, so the two whole ones end at byte 846, where the fragment
        // begins. They are read without trouble and only the read that starts there fails.
        fs.stelle = 2 * 423;
        f.katalogOeffnen(pfad); // its rebuild fails as well
        // Switched off by hand so that the last checks can show that the failed rebuild does not
        // switch it on again.
        element<QPushButton>(f, "Satz_Neu")->setEnabled(false);
        element<QToolButton>(f, "SpeedButtonNeu")->click(); // no dialog answer: cancelled, nothing else
        // Drops the boxes from opening the file; from here on only the failure of the next choice
        // is counted.
        m_dialoge.stopps.clear();

        // Adds the entry itself, so the test does not depend on what the failed opening left in
        // the selector. The index count() - 1 is the entry just added.
        element<QComboBox>(f, "ComboBoxKategorie")->addItem(QStringLiteral("Alpha"));
        element<QComboBox>(f, "ComboBoxKategorie")->activated(element<QComboBox>(f, "ComboBoxKategorie")->count() - 1);

        // The 5 is the error number EIO that BlockFehler returned, passed through to the text of
        // the box.
        QCOMPARE(m_dialoge.stopps, QStringList{QStringLiteral("E/A-Fehler 5.")});
        QCOMPARE(element<QLabel>(f, "PanelOverKategorie")->text(), QStringLiteral("Alpha"));
        // The choice is applied to what was read before the failure: of the two records only the
        // one in "Alpha" is listed, under its key 1.
        QCOMPARE(listenEintraege(f), QStringList{"A~~~1"});
        QCOMPARE(auswahlPunkte(f), (QStringList{"Alles", "Alpha", "Zeta"}));
        QCOMPARE(baumText(f), QStringLiteral("Zeta(Z) Alpha(A)")); // unsorted: the rebuild stopped
        QCOMPARE(f.statusTextVon(1), QStringLiteral(" keine Datei gewählt"));
        QVERIFY(!element<QPushButton>(f, "Satz_Neu")->isEnabled());
        QVERIFY(!element<QTreeView>(f, "Baum")->isEnabled());
    }

    // The 12000 records are split at 6000 and each half is read in blocks from its own start. The
    // second block of the back half therefore begins at 6000 + 2478 = 8478.
    void zweiHaelften_BleibtVorDemFehler_data()
    {
        QTest::addColumn<int>("fehlerAb");  // the first record of the block whose read fails
        QTest::addColumn<int>("bisVorn");   // records kept of the first half
        QTest::addColumn<int>("bisHinten"); // ... and of the second, which begins at 6000
        // Blocks of 2478 records, about 1 MiB.
        QTest::newRow("first half fails") << 2478 << 2478 << 6000;
        QTest::newRow("second half fails") << 6000 + 2478 << 6000 << 6000 + 2478;
        QTest::newRow("fragment at the end fails") << 12000 << 6000 << 12000;
    }

    // A file read in two halves at once keeps, when one fails, exactly what precedes the failing
    // block; a failure in the first half leaves nothing of the second, not even its categories.
    void zweiHaelften_BleibtVorDemFehler()
    {
        QFETCH(int, fehlerAb);
        QFETCH(int, bisVorn);
        QFETCH(int, bisHinten);
        QList<Testsatz> saetze;
        // The category tells which half a record came from, so "Hinten" in the selector is proof
        // that something of the second half was kept.
        for (int i = 0; i < 12000; ++i)
            saetze.append({i < 6000 ? QStringLiteral("Vorn") : QStringLiteral("Hinten"), QStringLiteral("N%1").arg(i)});
        const QString pfad = katalog(saetze);
        // Without extra bytes there would be nothing to read at record 12000, and the failure
        // would not occur.
        if (fehlerAb == 12000) {
            QFile datei(pfad);
            QVERIFY(datei.open(QIODevice::Append));
            datei.write("rest");
        }
        BlockFehler fs;
        fs.stelle = std::int64_t(fehlerAb) * 423;

        AnsichtsAufbau aufbau(QStringLiteral("Alles"), false);
        aufbau.teilenAb(2);
        // The builder is still usable after the exception: its result holds the part that was
        // read, which is what the checks below look at.
        QVERIFY_THROWS_EXCEPTION(Fehler, aufbau.ausDatei(pfad));
        const Ansicht &a = *aufbau.ergebnis();
        std::vector<std::uint32_t> gelesen;
        for (const Listenposten &p : a.liste)
            gelesen.push_back(p.index);
        // The list is in name order, where "N10" precedes "N2". Sorting by key makes it comparable
        // with the plain number range.
        std::sort(gelesen.begin(), gelesen.end());
        // Builds 0 to bisVorn - 1 and then 6000 to bisHinten - 1. In the first row that is 0 to
        // 2477 and nothing more: the second half is dropped, as keeping it would leave a gap in
        // the middle.
        std::vector<std::uint32_t> erwartet(static_cast<std::size_t>(bisVorn));
        std::iota(erwartet.begin(), erwartet.end(), 0u);
        for (int i = 6000; i < bisHinten; ++i)
            erwartet.push_back(static_cast<std::uint32_t>(i));
        QVERIFY(gelesen == erwartet);
        // The selector is sorted even after a failure, so "Hinten" precedes "Vorn", whereas the
        // tree keeps the order of reading and starts with "Vorn".
        QCOMPARE(a.auswahlTexte(),
                 bisHinten > 6000 ? QStringList({"Alles", "Hinten", "Vorn"}) : QStringList({"Alles", "Vorn"}));
        QVERIFY(!a.baumSortiert);
        // Category nodes plus one node for each program; when the second half fails that is 2 +
        // 8478.
        QCOMPARE(a.anzahlKnoten(), std::size_t(bisHinten > 6000 ? 2 : 1) + gelesen.size());
        QCOMPARE(a.kategorien.text(a.baum.front().kategorie), QStringLiteral("Vorn")); // as first read
    }

    // A large catalogue shows the busy cursor while it is read; it is gone again afterwards,
    // also when the rebuild ends in a box (here: the torn end it found).
    void grosseDatei_WartezeigerDanachFort()
    {
        TTLM_Formular f(m_dialoge, m_shell);
        f.katalogOeffnen(katalog({{"Tools", "Editor"}}));
        QFile datei(f.dateiName());
        // 33554439 bytes are 79324 whole records of 423 bytes and a rest of 387, so the rebuild
        // has plenty to read before it meets the torn end.
        QVERIFY(datei.resize(32 * 1024 * 1024 + 7)); // whole records of zeros and a fragment
        m_dialoge.stopps.clear();
        element<QComboBox>(f, "ComboBoxKategorie")->addItem(QStringLiteral("Alles"));
        element<QComboBox>(f, "ComboBoxKategorie")->activated(0);
        QCOMPARE(m_dialoge.stopps, QStringList{QStringLiteral("Versuch hinter dem Dateiende zu lesen.")});
        // A null pointer means that no override cursor is set any more. One left on the stack
        // would stay over the whole application.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // The sizes are 33417000 and 33586200 bytes, on either side of 32 * 1024 * 1024 = 33554432.
    // Both are above 32 million, so the limit is meant in binary megabytes. Both are whole
    // records, so no torn end raises a box.
    void wartezeiger_data()
    {
        QTest::addColumn<qint64>("groesse");
        QTest::addColumn<bool>("gezeigt");
        QTest::newRow("below 32 MB") << qint64(423) * 79000 << false;
        QTest::newRow("32 MB and more") << qint64(423) * 79400 << true;
    }

    // Every read of a large catalogue happens under the busy cursor, on every path to a rebuild;
    // a smaller one is read without it.
    void wartezeiger()
    {
        QFETCH(qint64, groesse);
        QFETCH(bool, gezeigt);
        TTLM_Formular f(m_dialoge, m_shell);
        f.katalogOeffnen(katalog({{"Tools", "Editor"}}));
        // Growing the file after it was opened keeps the first opening small and leaves the large
        // reads to the steps that are measured.
        QVERIFY(QFile::resize(f.dateiName(), groesse)); // records of zeros after the first
        m_dialoge.stopps.clear();
        // Counts the reads of a rebuild: blocks, where showing a record reads one record.
        struct ZeigerSpion : PruefDateisystem {
            // Atomic because the blocks of a large file may be read by more than one thread.
            std::atomic<int> mit{0}, ohne{0};
            bool scheitert(Op) override { return false; }
            long long lesen(int fd, void *ziel, std::size_t n) override
            {
                // Longer than one record means a block of a rebuild. Reading a single record to
                // show it is not meant to change the cursor and is not counted.
                if (n > 423) {
                    const QCursor *c = QGuiApplication::overrideCursor();
                    // No cursor at all and a cursor of another shape both count as read without
                    // it.
                    ++(c && c->shape() == Qt::WaitCursor ? mit : ohne);
                }
                return PruefDateisystem::lesen(fd, ziel, n);
            }
        } spion;
        // Checks one path and sets the counters back for the next. At least one block must have
        // been read, because otherwise a step that reads nothing would pass for either size. The
        // path's name goes into the failure message.
        const auto pruefen = [&](const char *weg) {
            QVERIFY2(m_dialoge.stopps.isEmpty(), weg);
            QVERIFY2(spion.mit + spion.ohne > 0, weg);
            QVERIFY2(gezeigt ? spion.ohne == 0 : spion.mit == 0, weg);
            QVERIFY2(!QGuiApplication::overrideCursor(), weg);
            spion.mit = spion.ohne = 0;
        };
        element<QComboBox>(f, "ComboBoxKategorie")->activated(0); // "Alles"
        pruefen("category");
        element<QLineEdit>(f, "EditSuchText")->setText(QStringLiteral("Edit"));
        element<QPushButton>(f, "ButtonSuche")->click();
        pruefen("search");
        element<QLineEdit>(f, "Kategorie")->setText(QStringLiteral("Tools"));
        element<QLineEdit>(f, "ProgrammName")->setText(QStringLiteral("Neu"));
        element<QPushButton>(f, "Satz_Neu")->click(); // after a search: a rebuild
        pruefen("store");
        // The answer for the file dialog that the next click opens; it has to be in place before
        // the click.
        m_dialoge.dateien.append(f.dateiName());
        element<QToolButton>(f, "SpeedButtonOeffnen")->click();
        pruefen("open");
    }

    void fehlendeDatei_Stoppbox()
    {
        TTLM_Formular f(m_dialoge, m_shell);
        f.katalogOeffnen(katalog({{"Tools", "Editor"}}));
        // The window still has the view it read, so choosing again shows whether the file's
        // absence is noticed.
        QVERIFY(QFile::remove(f.dateiName())); // by another program
        m_dialoge.stopps.clear();
        element<QComboBox>(f, "ComboBoxKategorie")->addItem(QStringLiteral("Alles"));
        element<QComboBox>(f, "ComboBoxKategorie")->activated(0);
        QCOMPARE(m_dialoge.stopps, QStringList{QStringLiteral("Datei nicht gefunden.")});
    }

    void suchfeld_Handler()
    {
        TTLM_Formular f(m_dialoge, m_shell);
        f.katalogOeffnen(katalog({{"Tools", "Editor"}, {"Spiele", "Solitaer"}}));

        element<QLineEdit>(f, "EditSuchText")->setText(QString());
        // An empty text would find nothing, so the button is not offered for it.
        QVERIFY(!element<QPushButton>(f, "ButtonSuche")->isEnabled());
        element<QLineEdit>(f, "EditSuchText")->setText(QStringLiteral("sol"));
        QVERIFY(element<QPushButton>(f, "ButtonSuche")->isEnabled());
        QCOMPARE(f.statusTextVon(0), QStringLiteral(" SuchText geändert"));

        QTest::mouseClick(element<QPushButton>(f, "ButtonSuche"), Qt::LeftButton);
        QCOMPARE(listenEintraege(f), QStringList{"Solitaer~~~1"});
        QCOMPARE(element<QLabel>(f, "PanelOverKategorie")->text(), QStringLiteral("sol"));
        // The search just made switches the button off until the text changes again. The next
        // setText therefore counts as a new edit.
        QVERIFY(!element<QPushButton>(f, "ButtonSuche")->isEnabled());
        QCOMPARE(f.statusTextVon(0), QStringLiteral(" Suche gewählt"));

        // A click into the field searches at once with the text it holds.
        element<QLineEdit>(f, "EditSuchText")->setText(QStringLiteral("edi"));
        // The button is not used here: the click into the field runs the search by itself, and
        // both ways must leave the same status text.
        QTest::mouseClick(element<QLineEdit>(f, "EditSuchText"), Qt::LeftButton);
        QCOMPARE(listenEintraege(f), QStringList{"Editor~~~0"});
        QCOMPARE(f.statusTextVon(0), QStringLiteral(" Suche gewählt"));
    }

    void auswahlliste_WaehltKategorie()
    {
        TTLM_Formular f(m_dialoge, m_shell);
        f.katalogOeffnen(katalog({{"Tools", "Editor"}, {"Spiele", "Solitaer"}}));
        // The window has to be visible before its selector can take the focus and handle keys as
        // for a user.
        f.show();
        element<QComboBox>(f, "ComboBoxKategorie")->setFocus();
        // Key presses, unlike setCurrentIndex, count as a choice by the user and emit activated.
        // The entries are Alles, Spiele and Tools, and none is selected after opening, so the
        // first press reaches "Alles" and the second "Spiele".
        QTest::keyClick(element<QComboBox>(f, "ComboBoxKategorie"), Qt::Key_Down); // from no item to "Alles"
        QTest::keyClick(element<QComboBox>(f, "ComboBoxKategorie"), Qt::Key_Down); // "Spiele"
        QCOMPARE(element<QLabel>(f, "PanelOverKategorie")->text(), QStringLiteral("Spiele"));
        QCOMPARE(listenEintraege(f), QStringList{"Solitaer~~~1"});
        QCOMPARE(f.statusTextVon(0), QStringLiteral(" Kategorie gewählt"));
    }
};

// Widgets need an application object, which the main function generated here creates before it
// runs the tests.
QTEST_MAIN(TestAnzeigeAufbau)
#include "tst_anzeigeaufbau.moc"
