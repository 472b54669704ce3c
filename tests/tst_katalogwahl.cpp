/*
 * Drives the main window through its buttons and actions while TestDialoge plays the user and
 * TestShell stands in beside it. A test queues the file choices and answers in the TestDialoge
 * object, triggers the command, then checks the current file name, the status texts, the list and
 * the messages recorded there. Most tests start from fensterMitKatalog(), which opens a catalogue
 * with one record, so that a cancelled or failed choice has something to fall back to. One
 * temporary folder serves all tests of the class, so files from one row are still there in the
 * next.
 */
#include "Fensterelement.h"
#include "Fensterzugriff.h"
#include "FesteUhr.h"
#include "Katalogbau.h"
#include "TestDialoge.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

// Lets QVariant carry the enum, which addColumn and QFETCH need for the "antwort" column. It has
// to stand at global scope, outside the class.
Q_DECLARE_METATYPE(Dialoge::Antwort)

// "Neu" and "Öffnen..." with every answer: which catalogue is current afterwards, what it
// holds, and what the user was asked and told.
class TestKatalogwahl : public QObject {
    Q_OBJECT

    QTemporaryDir m_ordner;
    // Path of the catalogue open before the command under test. It is set by fensterMitKatalog()
    // and means nothing until that has run.
    QString m_vorher;

    QString pfad(const char *name) const { return m_ordner.filePath(QString::fromLatin1(name)); }

    // A window with a catalogue of one record open, the one every failed choice must leave.
    std::unique_ptr<TTLM_Formular> fensterMitKatalog(TestDialoge &d, TestShell &s)
    {
        // The window works with d and s, so callers declare both before it: locals are destroyed
        // in reverse order, and the window goes first.
        auto f = std::make_unique<TTLM_Formular>(d, s);
        m_vorher = pfad("vorher.tmd");
        // Written anew on each call, so every row starts with exactly one record, which the list
        // shows as "Vorher~~~0".
        katalogSchreiben(m_vorher, {{"Tools", "Vorher"}});
        f->katalogOeffnen(m_vorher);
        return f;
    }

private slots:
    void wahl_data()
    {
        using A = Dialoge::Antwort;
        QTest::addColumn<bool>("oeffnen"); // false: "Neu"
        QTest::addColumn<bool>("existiert");
        QTest::addColumn<A>("antwort");
        QTest::addColumn<QString>("frage"); // empty: no question
        QTest::addColumn<bool>("gewechselt");
        QTest::addColumn<QString>("status");

        // A question appears only when the command and the disk disagree: "Neu" on an existing
        // file, "Öffnen" on a missing one. The %1 stays in the row because the target path is
        // known only in wahl().
        const QString bearbeiten = "Datei existiert bereits!\r\rSoll Datei: %1 bearbeitet werden?";
        const QString erzeugen = "Datei existiert nicht!\r\rSoll Datei: %1 erzeugt werden?";
        // clang-format off
        QTest::newRow("Neu, new path") << false << false << A::Ja << "" << true << " Datei erzeugt";
        QTest::newRow("Neu, existing, Ja") << false << true << A::Ja << bearbeiten << true << " Datei geöffnet";
        QTest::newRow("Neu, existing, Nein") << false << true << A::Nein << bearbeiten << false << " Dialog abgebrochen";
        // Closing the question box has the same outcome as Nein: the previous catalogue stays
        // current.
        QTest::newRow("Neu, existing, closed") << false << true << A::Abgebrochen << bearbeiten << false << " Dialog abgebrochen";
        // The answer is mere filler in rows without a question; wahl() checks that no message was
        // shown.
        QTest::newRow("Öffnen, existing") << true << true << A::Ja << "" << true << " Datei geöffnet";
        QTest::newRow("Öffnen, new path, Ja") << true << false << A::Ja << erzeugen << true << " Datei erzeugt";
        QTest::newRow("Öffnen, new path, Nein") << true << false << A::Nein << erzeugen << false << " Dialog abgebrochen";
        QTest::newRow("Öffnen, new path, closed") << true << false << A::Abgebrochen << erzeugen << false << " Dialog abgebrochen";
        // clang-format on
    }

    void wahl()
    {
        QFETCH(bool, oeffnen);
        QFETCH(bool, existiert);
        QFETCH(Dialoge::Antwort, antwort);
        QFETCH(QString, frage);
        QFETCH(bool, gewechselt);
        QFETCH(QString, status);

        TestDialoge d;
        TestShell s;
        auto f = fensterMitKatalog(d, s);
        // The row name becomes the file name, so each row has its own target.
        const QString ziel = pfad(QTest::currentDataTag()) + QStringLiteral(".tmd");
        QFile::remove(ziel);
        if (existiert)
            katalogSchreiben(ziel, {{"Spiele", "Solitaer"}, {"Spiele", "Schach"}});
        // Taken before the click, so that any change the window makes to the file shows up in the
        // comparison below.
        const QByteArray inhalt = existiert ? dateiInhalt(ziel) : QByteArray(); // a new catalogue is empty
        d.dateien = {ziel};
        d.antworten = {antwort};

        (oeffnen ? element<QToolButton>(*f, "SpeedButtonOeffnen") : element<QToolButton>(*f, "SpeedButtonNeu"))
            ->click();

        // The question must be the only message: one when the row expects it, none otherwise.
        QCOMPARE(d.meldungen.size(), frage.isEmpty() ? 0 : 1);
        if (!frage.isEmpty())
            QCOMPARE(d.letzteMeldung(), frage.arg(ziel));
        QCOMPARE(f->statusTextVon(0), status);
        QVERIFY(d.stopps.isEmpty());
        QCOMPARE(f->dateiName(), gewechselt ? ziel : m_vorher);
        if (gewechselt) {
            QCOMPARE(dateiInhalt(ziel), inhalt); // opening never empties a catalogue
            // For a new catalogue the expected content is empty, so the existence of the file is
            // checked on its own.
            QVERIFY(QFile::exists(ziel));
            // Both records are in the category "Spiele", hence two records but one category.
            const QString zaehler = existiert ? "[Sätze:2, Kategorien:1]" : "[Sätze:0, Kategorien:0]";
            QCOMPARE(f->statusTextVon(1), " Datei: " + ziel + " " + zaehler);
        } else {
            // After a refusal the disk is as before: a missing file was not created, an existing
            // one not removed.
            QCOMPARE(QFile::exists(ziel), existiert);
            QCOMPARE(listenEintraege(*f), QStringList{"Vorher~~~0"});
        }
    }

    void dialogAbgebrochen()
    {
        TestDialoge d;
        TestShell s;
        auto f = fensterMitKatalog(d, s);
        // No file is queued in d.dateien, so both file dialogs end without a choice. That must
        // show only in the status line, with no message box.
        for (QAction *befehl : {element<QAction>(*f, "Neu"), element<QAction>(*f, "Oeffnen")}) {
            befehl->trigger();
            QCOMPARE(f->statusTextVon(0), QStringLiteral(" Dialog abgebrochen"));
            QCOMPARE(f->dateiName(), m_vorher);
        }
        QVERIFY(d.meldungen.isEmpty());
    }

    // Creating in a folder that is not there, or opening what is no catalogue file, fails in
    // the stop box; the previous catalogue stays current with its view.
    void fehlschlag_BisherigerKatalogBleibt_data()
    {
        QTest::addColumn<bool>("oeffnen");
        // Relative to the test folder. No test creates "fehlt", so a file inside it cannot be
        // created.
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<QString>("stopp");
        QTest::newRow("Neu in a missing folder") << false << "fehlt/neu.tmd"
                                                 << "Ungültiger Dateiname.";
        QTest::newRow("Öffnen, create in a missing folder") << true << "fehlt/neu.tmd"
                                                            << "Ungültiger Dateiname.";
        QTest::newRow("Öffnen of a folder") << true << "ordner.tmd"
                                            << "Dateizugriff verweigert.";
    }
    void fehlschlag_BisherigerKatalogBleibt()
    {
        QFETCH(bool, oeffnen);
        QFETCH(QString, ziel);
        QFETCH(QString, stopp);
        TestDialoge d;
        TestShell s;
        auto f = fensterMitKatalog(d, s);
        // mkpath also succeeds when the folder is already there, so running it for every row does
        // no harm. The name ends in .tmd like a catalogue, yet it is a folder.
        QDir(m_ordner.path()).mkpath(QStringLiteral("ordner.tmd"));
        d.dateien = {m_ordner.filePath(ziel)};
        (oeffnen ? element<QAction>(*f, "Oeffnen") : element<QAction>(*f, "Neu"))->trigger();

        // Comparing the whole list also proves that the stop box came up exactly once.
        QCOMPARE(d.stopps, QStringList{stopp});
        QCOMPARE(f->dateiName(), m_vorher);
        QCOMPARE(listenEintraege(*f), QStringList{"Vorher~~~0"});
        // The counts must still be those of the previous catalogue, not of the failed target.
        QCOMPARE(f->statusTextVon(1), " Datei: " + m_vorher + " [Sätze:1, Kategorien:1]");
    }

    void oeffnenDialog_ErstProgrammordnerDannLetzterPfad()
    {
        TestDialoge d;
        TestShell s;
        // Moves the working directory away, so that the check of the first dialog folder can tell
        // the program's folder from the current one. The setting is process-wide and is not put
        // back; the tests use absolute paths.
        QDir::setCurrent(QDir::tempPath());
        TTLM_Formular f(d, s);
        QCOMPARE(dateiDialog(f, "OpenDialog")->defaultSuffix(), QStringLiteral("tmd"));
        QCOMPARE(dateiDialog(f, "OpenDialog")->nameFilters(), QStringList{QStringLiteral("TalmiroDatei TMD (*.tmd)")});
        // AnyFile accepts names that do not exist yet; without it "Öffnen" could not offer to
        // create a file.
        QCOMPARE(dateiDialog(f, "OpenDialog")->fileMode(), QFileDialog::AnyFile);

        const QString erster = pfad("erster.tmd");
        // The first dialog returns a path, the second is cancelled. The second is opened only to
        // see which file it proposes.
        d.dateien = {erster, std::nullopt};
        element<QAction>(f, "Oeffnen")->trigger();
        element<QAction>(f, "Oeffnen")->trigger();
        QCOMPARE(d.dialogTitel, (QStringList{"Datei öffnen", "Datei öffnen"}));
        QCOMPARE(d.dialogOrdner.first(), QDir(QCoreApplication::applicationDirPath()).absolutePath());
        QCOMPARE(d.dialogVorgaben.last(), erster);
    }

    // The file line names the catalogue as its path is written (no placeholder in it filled,
    // nothing read as rich text) and keeps its counts in sight: a path too long for the panel
    // is shortened in the middle, the full text is its tooltip and its accessible name.
    void dateizeile_data()
    {
        QTest::addColumn<QString>("ordner"); // below the test folder
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("gekuerzt");
        QTest::newRow("short") << ""
                               << "k.tmd" << false;
        // Building the line with chained arg() calls could fill the %1 and %2 of the path with
        // later values, such as the counts.
        QTest::newRow("placeholders") << ""
                                      << "a%1b%2.tmd" << false;
        // The slash between folder and name completes the closing tag: "<i>x<" and "i>.tmd" join
        // to "<i>x</i>.tmd", a valid path that looks like markup.
        QTest::newRow("rich text") << "<i>x<"
                                   << "i>.tmd" << false;
        // The two folder names add 121 characters, slash included, to force the shortening.
        QTest::newRow("long") << QString(60, QLatin1Char('o')) + "/" + QString(60, QLatin1Char('p')) << "k.tmd" << true;
        QTest::newRow("long, placeholders and rich text") << QString(80, QLatin1Char('o')) + "/<b>%1<"
                                                          << "b>%2%3.tmd" << true;
    }

    void dateizeile()
    {
        QFETCH(QString, ordner);
        QFETCH(QString, name);
        QFETCH(bool, gekuerzt);
        if (!ordner.isEmpty())
            QDir(m_ordner.path()).mkpath(ordner);
        // With an empty folder the joined path holds a double slash; cleanPath reduces it to one,
        // so the expected text has the plain form.
        const QString ziel = QDir::cleanPath(m_ordner.path() + "/" + ordner + "/" + name);
        katalogSchreiben(ziel, {{"Tools", "Editor"}});
        TestDialoge d;
        TestShell s;
        TTLM_Formular f(d, s);
        f.show();
        // Shortening depends on the real width of the panel, which is settled only once the window
        // is laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        d.dateien = {ziel};
        element<QAction>(f, "Oeffnen")->trigger();

        const QString voll = " Datei: " + ziel + " [Sätze:1, Kategorien:1]";
        QCOMPARE(f.statusTextVon(1), voll);
        auto *panel = f.findChild<QLabel *>(QStringLiteral("StatusPanel1"));
        QVERIFY(panel);
        QCOMPARE(panel->textFormat(), Qt::PlainText);
        // The label text may be shortened, while statusTextVon(1) above gave the full line.
        const QString gezeigt = panel->text();
        QVERIFY(gezeigt.startsWith(QLatin1String(" Datei: ")));
        QVERIFY(gezeigt.endsWith(QStringLiteral(".tmd [Sätze:1, Kategorien:1]")));
        // Measured in the panel's own font, so the check holds for any font or screen the test
        // runs with.
        QVERIFY2(panel->fontMetrics().horizontalAdvance(gezeigt) <= panel->contentsRect().width(), qPrintable(gezeigt));
        // U+2026 is the ellipsis character. It must be there when the row expects shortening and
        // absent when the path fits.
        QCOMPARE(gezeigt.contains(QChar(0x2026)), gekuerzt);
        if (!gekuerzt)
            QCOMPARE(gezeigt, voll);
        // The tooltip as Qt shows it: rich text when it looks like rich text.
        QTextDocument hinweis;
        if (Qt::mightBeRichText(panel->toolTip()))
            hinweis.setHtml(panel->toolTip());
        else
            hinweis.setPlainText(panel->toolTip());
        // HTML drops the leading space of the line, so both sides are trimmed before they are
        // compared.
        QCOMPARE(hinweis.toPlainText().trimmed(), voll.trimmed());
        QCOMPARE(panel->accessibleName(), voll);
    }

    // A search text or category shown in the filter panel is never read as rich text.
    void filterPanelZeigtTextWieGeschrieben()
    {
        TestDialoge d;
        TestShell s;
        auto f = fensterMitKatalog(d, s);
        element<QLineEdit>(*f, "EditSuchText")->setText(QStringLiteral("<b>fett</b>"));
        element<QPushButton>(*f, "ButtonSuche")->click();
        // The text must come back with its tags, and the plain format checked next keeps QLabel
        // from guessing that they are markup.
        QCOMPARE(element<QLabel>(*f, "PanelOverKategorie")->text(), QStringLiteral("<b>fett</b>"));
        QCOMPARE(element<QLabel>(*f, "PanelOverKategorie")->textFormat(), Qt::PlainText);
    }

    void start_Statuszeile()
    {
        TestDialoge d;
        TestShell s;
        // The fixed clock must exist before the window is built, because the start time is already
        // in the status line right after construction. The single digits 9, 5 and 7 show that each
        // part is padded to two places.
        const FesteUhr uhr(QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7)));
        TTLM_Formular f(d, s);
        QCOMPARE(f.windowTitle(), QStringLiteral("   Talmiro (TLM)"));
        QCOMPARE(f.statusTextVon(0), QStringLiteral(" Programm gestartet"));
        QCOMPARE(f.statusTextVon(1), QStringLiteral(" keine Datei gewählt"));
        const QString start = f.statusTextVon(2);
        QCOMPARE(start, QStringLiteral(" StartZeit: 09:05:07"));
    }

    void beenden_OhneFrage()
    {
        TestDialoge d;
        TestShell s;
        auto f = fensterMitKatalog(d, s);
        f->show();
        // The window has to be visible first, or the check that it is hidden after the click would
        // prove nothing.
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        element<QToolButton>(*f, "SpeedButtonBeenden")->click();
        QVERIFY(!f->isVisible());
        QVERIFY(d.meldungen.isEmpty());
    }
};

// Widgets need a QApplication, which this macro creates when the program links Qt Widgets; the
// variant without a GUI would not do here.
QTEST_MAIN(TestKatalogwahl)
#include "tst_katalogwahl.moc"
