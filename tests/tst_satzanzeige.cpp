/*
 * Drives the real catalogue window through its entry list and its tree and checks which record the
 * editor then shows. A test writes a small catalogue, opens the window on it, makes one gesture
 * and compares fields, status line, selection and record buttons. Two replacements for the file
 * layer, installed through Dateisystem::setzen, show which bytes a click read or make the reads
 * fail. Records are 423 bytes long, so record n starts at n * 423, and entries read as "name~~~n".
 * The replacement is process-wide state and has to be taken out before the object behind it dies.
 */
#include "Fensterelement.h"
#include "Fensterzugriff.h"
#include "Katalogbau.h"
#include "TestDialoge.h"

#include "store/Dateisystem.h"

#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <cerrno>
#include <unistd.h>

// Records every read of the store as "offset+length", so a test sees which bytes a command read.
class LeseSpion : public Dateisystem {
public:
    QStringList gelesen;
    // Passes the read on to the real file layer and logs it, so the window under test behaves as
    // it would without the spy.
    long long lesen(int fd, void *ziel, std::size_t anzahl) override
    {
        // The read moves the file position, so it is asked for first; lseek by 0 from the current
        // position changes nothing.
        const off_t stelle = ::lseek(fd, 0, SEEK_CUR);
        const long long n = Dateisystem::lesen(fd, ziel, anzahl);
        // Logs the count returned, not the count asked for: a read of a record at the very end of
        // a one-record file would show as "423+0".
        gelesen.append(QStringLiteral("%1+%2").arg(stelle).arg(n));
        return n;
    }
};

// Every read fails with EIO while it lives.
class LeseFehler : public Dateisystem {
public:
    // Installs itself for exactly its own lifetime, so a block around it limits the failure to the
    // commands inside, and it is removed even when a check leaves the test early.
    LeseFehler() { Dateisystem::setzen(this); }
    ~LeseFehler() override { Dateisystem::setzen(nullptr); }
    // Failure is reported as the negative errno in the return value.
    long long lesen(int, void *, std::size_t) override { return -EIO; }
};

// From a selected entry or a tree node back to the record, shown in the editor.
class TestSatzanzeige : public QObject {
    Q_OBJECT

    QTemporaryDir m_ordner;
    // Handed to each window by fenster(), so it has to outlive them; as a member it is also shared
    // by all tests, and what one test leaves in it is still there in the next.
    TestDialoge m_dialoge;
    TestShell m_shell;

    // The file name is the same for each test. The position of a Testsatz in the list is its
    // record number, which the expected offsets and keys in the tests rely on.
    std::unique_ptr<TTLM_Formular> fenster(const QList<Testsatz> &saetze)
    {
        return fensterMitKatalog(m_dialoge, m_shell, m_ordner.filePath(QStringLiteral("k.tmd")), saetze);
    }

    // Clicks the tree node "Kategorie" or "Kategorie/Programm"; "Kategorie/Programm#n" is the
    // n-th of several programs of that name (from 0), the first without it.
    static void baumKlicken(TTLM_Formular &f, const QString &knoten)
    {
        // Finds the node by its text on the two levels of the model and clicks the middle of its
        // rectangle, as a user would. A failed check here leaves just this helper; the calling
        // test goes on and fails at its own checks.
        QTreeView *baum = element<QTreeView>(f, "Baum");
        const QStringList teile = knoten.section(QLatin1Char('#'), 0, 0).split(QLatin1Char('/'));
        // Without '#' the section is empty and toInt() gives 0, which means the first match.
        int gleiche = knoten.section(QLatin1Char('#'), 1).toInt();
        const QAbstractItemModel *m = baum->model();
        QModelIndex ziel;
        for (int k = 0; k < m->rowCount() && !ziel.isValid(); ++k) {
            const QModelIndex kat = m->index(k, 0);
            if (kat.data().toString() != teile[0])
                continue;
            ziel = kat;
            if (teile.size() == 2) {
                // A child of a collapsed node has no rectangle to click, so the category is opened
                // first.
                baum->expand(kat);
                // The category is dropped as target again, so that a program not found ends in the
                // check below and not in a click on its category.
                ziel = {};
                // The counter goes down only on a matching name, because && stops before it
                // otherwise. For "Tools/Editor#1" the first Editor compares 1 and leaves 0, the
                // second compares 0 and is taken.
                for (int p = 0; p < m->rowCount(kat) && !ziel.isValid(); ++p)
                    if (m->index(p, 0, kat).data().toString() == teile[1] && gleiche-- == 0)
                        ziel = m->index(p, 0, kat);
            }
        }
        QVERIFY2(ziel.isValid(), qPrintable(knoten));
        QTest::mouseClick(baum->viewport(), Qt::LeftButton, {}, baum->visualRect(ziel).center());
    }

private slots:
    // Runs before each test and each data row. Ordinary messages are kept from earlier tests,
    // which is why a test here looks at letzteMeldung() and not at the number of messages.
    void init() { m_dialoge.stopps.clear(); }

    // A click on an entry reads exactly one record from the file and fills all fields of the
    // editor from it.
    void eintrag_LiestSeinenSatz()
    {
        QList<Testsatz> zehn;
        // With one digit in each name the order by name equals the order in the file, so row 7 is
        // record 7.
        for (int i = 0; i < 10; ++i)
            zehn.append(Testsatz{"Tools", QStringLiteral("Prog%1").arg(i), QStringLiteral("Text %1").arg(i)});
        // The file keeps CR LF between lines; the memo gives its text back with LF alone, as
        // checked below.
        zehn[7].beschreibung = QStringLiteral("Erste Zeile\r\nZweite Zeile");
        auto f = fenster(zehn);

        LeseSpion spion;
        // Installed after the window has loaded the catalogue, so the log holds the click's reads
        // alone.
        Dateisystem::setzen(&spion);
        zeileKlicken(*f, 7);
        // Taken out before the first check: a failing QCOMPARE returns from the test and would
        // destroy the spy while it is still installed.
        Dateisystem::setzen(nullptr);

        // Record 7 starts at 7 * 423 = 2961.
        QCOMPARE(spion.gelesen, QStringList{QStringLiteral("2961+423")});
        QCOMPARE(element<QLineEdit>(*f, "Kategorie")->text(), QStringLiteral("Tools"));
        QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), QStringLiteral("Prog7"));
        QCOMPARE(element<QPlainTextEdit>(*f, "Beschreibung")->toPlainText(),
                 QStringLiteral("Erste Zeile\nZweite Zeile"));
        QCOMPARE(element<QLineEdit>(*f, "Betriebssystem")->text(), QStringLiteral("Linux"));
        QCOMPARE(element<QLineEdit>(*f, "Version")->text(), QStringLiteral("1.0"));
        QCOMPARE(element<QLineEdit>(*f, "Quelle")->text(), QStringLiteral("Netz"));
        QCOMPARE(element<QLineEdit>(*f, "Preis")->text(), QStringLiteral("0"));
        QCOMPARE(element<QLineEdit>(*f, "Datum")->text(), QStringLiteral("01.02.2003"));
        QVERIFY(element<QPushButton>(*f, "Satz_Speichern")->isEnabled());
        QVERIFY(element<QPushButton>(*f, "Satz_Loeschen")->isEnabled());
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Satz angezeigt"));
    }

    // Moving the selection with the arrow key shows the record just as a click does.
    void tastatur_ZeigtAuchAn()
    {
        auto f = fenster({{"Tools", "Alpha", "eins"}, {"Tools", "Beta", "zwei"}});
        zeileKlicken(*f, 0);
        QTest::keyClick(element<QListView>(*f, "ListBoxProgrammName"), Qt::Key_Down);
        QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), QStringLiteral("Beta"));
        QCOMPARE(element<QPlainTextEdit>(*f, "Beschreibung")->toPlainText(), QStringLiteral("zwei"));
    }

    // The first Down selects the first entry, also when taking the focus put the list's focus
    // frame on it, and also after a rebuild that follows a selection.
    void tastatur_BeginntOben_data()
    {
        QTest::addColumn<bool>("nachAuswahl");
        QTest::newRow("after start") << false;
        QTest::newRow("after a rebuild") << true;
    }
    void tastatur_BeginntOben()
    {
        QFETCH(bool, nachAuswahl);
        auto f = fenster({{"Tools", "Alpha", "eins"}, {"Tools", "Beta", "zwei"}, {"Tools", "Gamma", "drei"}});
        // A widget gets the keyboard focus only in the active window, so the test waits for that
        // before setFocus().
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QListView *liste = element<QListView>(*f, "ListBoxProgrammName");
        liste->setFocus(Qt::TabFocusReason);
        // Two steps down reach row 1, then the rebuild empties the selection. If the old position
        // survived it, the next Down would go on from there instead of starting at row 0.
        if (nachAuswahl) {
            QTest::keyClick(liste, Qt::Key_Down);
            QTest::keyClick(liste, Qt::Key_Down);
            QCOMPARE(gewaehlteZeile(*f), 1);
            kategorieWaehlen(*f, QStringLiteral("Alles"));
        }
        // With the focus frame already on row 0 and nothing selected, a plain step down would land
        // on row 1 and skip Alpha.
        QTest::keyClick(liste, Qt::Key_Down);
        QCOMPARE(gewaehlteZeile(*f), 0);
        QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), QStringLiteral("Alpha"));
        QTest::keyClick(liste, Qt::Key_Down);
        QCOMPARE(gewaehlteZeile(*f), 1);
    }

    // No gesture empties the selection: the record shown stays the selected entry's, what the
    // user typed stays, and "Speichern" then stores it there.
    void auswahlBleibt_data()
    {
        QTest::addColumn<QString>("geste");
        QTest::newRow("click beside the entries") << "daneben";
        QTest::newRow("Ctrl+click on the selected entry") << "strgklick";
        QTest::newRow("Ctrl+Space") << "strgleer";
        QTest::newRow("click on the selected entry again") << "nochmal";
    }
    void auswahlBleibt()
    {
        QFETCH(QString, geste);
        auto f = fenster({{"Tools", "Alpha", "eins"}, {"Tools", "Beta", "zwei"}});
        QListView *liste = element<QListView>(*f, "ListBoxProgrammName");
        zeileKlicken(*f, 1);
        // The typed text marks the editor: reading the record again would replace it with the
        // stored price, so its survival shows that the gesture did not reload anything.
        element<QLineEdit>(*f, "Preis")->setText(QStringLiteral("getippt"));
        if (geste == QLatin1String("daneben")) {
            // Two entries do not fill the list, so a point 5 pixels above its lower edge lies on
            // empty ground.
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, QPoint(5, liste->viewport()->height() - 5));
        } else if (geste == QLatin1String("strgklick")) {
            // Ctrl+click, like Ctrl+Space below, normally toggles an item and would deselect the
            // entry.
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              liste->visualRect(liste->model()->index(1, 0)).center());
        } else if (geste == QLatin1String("strgleer")) {
            liste->setFocus();
            QTest::keyClick(liste, Qt::Key_Space, Qt::ControlModifier);
        } else {
            zeileKlicken(*f, 1);
        }
        QCOMPARE(gewaehlteZeile(*f), 1);
        QCOMPARE(element<QLineEdit>(*f, "Preis")->text(), QStringLiteral("getippt"));
        QVERIFY(element<QPushButton>(*f, "Satz_Speichern")->isEnabled()
                && element<QPushButton>(*f, "Satz_Loeschen")->isEnabled());

        QTest::mouseClick(element<QPushButton>(*f, "Satz_Speichern"), Qt::LeftButton);
        QVERIFY(m_dialoge.stopps.isEmpty());
        // Beta is record 1 and the price field starts at byte 396 of a record, so it lies at 423 +
        // 396 = 819: a length byte of 7, then the seven letters.
        QCOMPARE(dateiInhalt(f->dateiName()).mid(423 + 396, 8), QByteArray("\x07getippt"));
    }

    // Choosing a category rebuilds the view but shows no record, even with a single entry: the
    // field still holds its own name and the status line speaks of the category.
    void befehlsAuswahl_ZeigtNichtAn()
    {
        auto f = fenster({{"Tools", "Alpha"}});
        kategorieWaehlen(*f, QStringLiteral("Alles"));
        QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), QStringLiteral("ProgrammName"));
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Kategorie gewählt"));
    }

    // The file lost the record behind the entry: the view is built anew instead of reading past
    // the end, and the editor keeps what it showed.
    void satzFehltInDatei_AnsichtNeu()
    {
        auto f = fenster({{"Tools", "Alpha"}, {"Tools", "Beta"}});
        zeileKlicken(*f, 0);
        // Beta would be read at offset 423, which is now the end of the file.
        QFile(f->dateiName()).resize(423); // Beta's record is gone from the file
        zeileKlicken(*f, 1);
        // This case is told as an ordinary message; the stop box is for reads that fail.
        QCOMPARE(m_dialoge.stopps, QStringList());
        QVERIFY(m_dialoge.letzteMeldung().contains(QStringLiteral("außerhalb dieses Fensters geändert")));
        QCOMPARE(listenEintraege(*f), QStringList{QStringLiteral("Alpha~~~0")});
        QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), QStringLiteral("Alpha"));
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Datei anderswo geändert"));
        // The rebuilt list has no selected entry, so the Alpha fields still on display have no
        // record they could be stored to or deleted from.
        QVERIFY(!element<QPushButton>(*f, "Satz_Speichern")->isEnabled()
                && !element<QPushButton>(*f, "Satz_Loeschen")->isEnabled());
    }

    // A read that fails leaves the editor as it was, but no longer lets its fields be stored
    // over the entry now selected.
    void lesefehler_SatzKnoepfeAus()
    {
        auto f = fenster({{"Tools", "Alpha"}, {"Tools", "Beta"}});
        zeileKlicken(*f, 0);
        {
            // The inner block ends the failure right after the click, before the checks and before
            // the window closes.
            LeseFehler fehler;
            zeileKlicken(*f, 1);
        }
        // The number is errno: EIO is 5 on Linux.
        QCOMPARE(m_dialoge.stopps, QStringList{QStringLiteral("E/A-Fehler 5.")});
        QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), QStringLiteral("Alpha"));
        // Beta is selected while the fields still show Alpha; an enabled "Satz_Speichern" would
        // write Alpha's data over Beta's record.
        QVERIFY(!element<QPushButton>(*f, "Satz_Speichern")->isEnabled()
                && !element<QPushButton>(*f, "Satz_Loeschen")->isEnabled());
    }

    void baumKlick_data()
    {
        QTest::addColumn<QString>("filter"); // a category, "Alles", or "?text" for a search
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<QString>("gezeigt");     // description of the record shown, empty: none
        // Offsets follow from the record's place in the catalogue that baumKlick() builds: the
        // second Tools/Editor is record 3, so 3 * 423 = 1269.
        QTest::addColumn<QStringList>("gelesen"); // single records read by the click
        QTest::newRow("unique program") << "Alles"
                                        << "Tools/Zip"
                                        << "zip" << QStringList{"423+423"};
        QTest::newRow("same name in another category") << "Alles"
                                                       << "Spiele/Editor"
                                                       << "spiele editor" << QStringList{"2115+423"};
        QTest::newRow("same name twice in a category: first node") << "Alles"
                                                                   << "Tools/Editor#0"
                                                                   << "editor 0" << QStringList{"0+423"};
        QTest::newRow("same name twice in a category: second node") << "Alles"
                                                                    << "Tools/Editor#1"
                                                                    << "editor 3" << QStringList{"1269+423"};
        // Record 6 is a program called "Tools" in Spiele; a click on the category of that name
        // must not show it.
        QTest::newRow("category node beside a program of its name") << "Alles"
                                                                    << "Tools"
                                                                    << "" << QStringList{};
        QTest::newRow("name with a blank") << "Alles"
                                           << "Buero/Open Office"
                                           << "office" << QStringList{"1692+423"};
        // The tree still offers Zip while the list holds Spiele alone, so there is no entry to
        // select and nothing is read.
        QTest::newRow("program hidden by a filter") << "Spiele"
                                                    << "Tools/Zip"
                                                    << "" << QStringList{};
        QTest::newRow("program shown under a filter") << "Spiele"
                                                      << "Spiele/Editor"
                                                      << "spiele editor" << QStringList{"2115+423"};
        QTest::newRow("after a search that found nothing: only rebuilds") << "?nirgends"
                                                                          << "Tools/Zip"
                                                                          << "" << QStringList{};
    }
    // Sets the filter or search first, then clicks the node with the spy installed, and compares
    // the memo, the selection and the reads with the row.
    void baumKlick()
    {
        QFETCH(QString, filter);
        QFETCH(QString, knoten);
        QFETCH(QString, gezeigt);
        QFETCH(QStringList, gelesen);
        auto f = fenster({{"Tools", "Editor", "editor 0"},
                          {"Tools", "Zip", "zip"},
                          {"Spiele", "Schach", "schach"},
                          {"Tools", "Editor", "editor 3"},
                          {"Buero", "Open Office", "office"},
                          {"Spiele", "Editor", "spiele editor"},
                          {"Spiele", "Tools", "heisst wie Kategorie"}});
        const bool suche = filter.startsWith(QLatin1Char('?'));
        ansichtWaehlen(*f, suche ? filter.mid(1) : filter, suche);

        LeseSpion spion;
        Dateisystem::setzen(&spion);
        baumKlicken(*f, knoten);
        Dateisystem::setzen(nullptr);

        QVERIFY(m_dialoge.stopps.isEmpty());
        // An editor that shows no record has each field's own name as its text.
        QCOMPARE(element<QPlainTextEdit>(*f, "Beschreibung")->toPlainText(),
                 gezeigt.isEmpty() ? QStringLiteral("Beschreibung") : gezeigt);
        if (gezeigt.isEmpty()) {
            QVERIFY(!element<QListView>(*f, "ListBoxProgrammName")->selectionModel()->hasSelection());
            QVERIFY(!element<QPushButton>(*f, "Satz_Speichern")->isEnabled());
        } else {
            const QString name = knoten.section(QLatin1Char('#'), 0, 0).section(QLatin1Char('/'), 1);
            // The expected entry is worked out from the expected read: "1269+423" gives 1269 / 423
            // = 3, so the entry must be "Editor~~~3". Of two programs with the same name this
            // tells which one was selected.
            const int satz = gelesen.last().section(QLatin1Char('+'), 0, 0).toInt() / 423;
            QCOMPARE(f->statusTextVon(0), QStringLiteral(" Satz angezeigt"));
            QCOMPARE(gewaehlteZeile(*f) >= 0 ? listenEintraege(*f).value(gewaehlteZeile(*f)) : QString(),
                     QStringLiteral("%1~~~%2").arg(name).arg(satz));
            QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), name);
        }
        if (suche)
            QCOMPARE(f->anzahlSaetze(), std::size_t(7)); // the click restored the whole catalogue
        // A rebuild reads the whole file from 0 in blocks; the rest are single records.
        if (suche)
            spion.gelesen.removeIf([](const QString &r) { return !r.endsWith(QLatin1String("+423")); });
        // Without a search the log is compared unfiltered, so one extra read by the click fails
        // the test.
        QCOMPARE(spion.gelesen, gelesen);
    }

    // A category node leaves the shown record and its entry as they were.
    void baumKlick_KategorieLaesstAnzeigeStehen()
    {
        auto f = fenster({{"Tools", "Zip", "zip"}, {"Spiele", "Tools", "heisst wie Kategorie"}});
        // The list does not follow the file here: row 1 is Zip, although Zip is record 0. Row 0 is
        // the program "Tools", which the click on the category "Tools" must not select.
        zeileKlicken(*f, 1);
        QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), QStringLiteral("Zip"));
        baumKlicken(*f, QStringLiteral("Tools"));
        QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), QStringLiteral("Zip"));
        QCOMPARE(gewaehlteZeile(*f), 1);
    }

    // After a search without hits the first click on a program brings the whole catalogue back and
    // shows nothing; the same click again then finds its entry and shows the record.
    void baumKlick_NachLeererSuche_ZweiterKlickZeigt()
    {
        auto f = fenster({{"Tools", "Zip", "zip"}});
        suchenNach(*f, QStringLiteral("nirgends"));
        baumKlicken(*f, QStringLiteral("Tools/Zip"));
        QCOMPARE(element<QPlainTextEdit>(*f, "Beschreibung")->toPlainText(), QStringLiteral("Beschreibung"));
        baumKlicken(*f, QStringLiteral("Tools/Zip"));
        QCOMPARE(element<QPlainTextEdit>(*f, "Beschreibung")->toPlainText(), QStringLiteral("zip"));
    }

    // With the file gone the click ends in the stop box and the editor stays in its reset state.
    void baumKlick_Lesefehler_Stoppbox()
    {
        auto f = fenster({{"Tools", "Zip", "zip"}});
        QFile::remove(f->dateiName());
        baumKlicken(*f, QStringLiteral("Tools/Zip"));
        QCOMPARE(m_dialoge.stopps, QStringList{QStringLiteral("Datei nicht gefunden.")});
        QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), QStringLiteral("ProgrammName"));
        // The failed click must also leave the list in single selection, so that entries can be
        // selected as before.
        QCOMPARE(element<QListView>(*f, "ListBoxProgrammName")->selectionMode(), QAbstractItemView::SingleSelection);
    }
};

// Supplies main() with a QApplication and runs the private slots as tests. The class is declared
// in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestSatzanzeige)
#include "tst_satzanzeige.moc"
