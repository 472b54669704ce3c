/*
 * Checks the command line at two levels. aufruf() evaluates an argument list inside the test
 * process and, where a window is to open, hands the resulting catalogue to a form with test
 * dialogs, then compares question, stops, status and name. programm() starts the built program as
 * a child process and compares its exit code and both output streams in full. The rows of aufruf()
 * share one temporary folder, so each run first puts its files back into a known state.
 */
#include "Fensterzugriff.h"
#include "Katalogbau.h"
#include "TestDialoge.h"
#include "app/Befehlszeile.h"

#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// Lets the dialog answer be a column of the test table, whose values QTest stores and fetches by
// their meta type.
Q_DECLARE_METATYPE(Dialoge::Antwort)

// `tlm [Katalog]`: a catalogue named on the command line opens as if chosen in "Öffnen...";
// a wrong call ends with the usage on standard error and no window.
class TstBefehlszeile : public QObject {
    Q_OBJECT

    QTemporaryDir m_ordner;

private slots:
    void aufruf_data()
    {
        using A = Dialoge::Antwort;
        QTest::addColumn<QStringList>("argumente"); // after the program's name; "@" stands for the test folder
        QTest::addColumn<A>("antwort");
        QTest::addColumn<int>("rueckgabe");        // -1: the window opens
        QTest::addColumn<QString>("fehlerAnfang"); // start of standard error
        QTest::addColumn<QString>("frage");
        QTest::addColumn<QStringList>("stopps");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("katalog"); // DateiName afterwards, "@" for the folder

        // The question names the full path even where the argument was a URL; "@" is replaced just
        // before the comparison.
        const QString fragen = "Datei existiert nicht!\r\rSoll Datei: @/neu.tmd erzeugt werden?";
        // clang-format off
        QTest::newRow("existing file") << QStringList{"@/da.tmd"} << A::Ja << -1 << "" << "" << QStringList{}
                                       << " Datei geöffnet" << "@/da.tmd";
        // Resolves because aufruf() makes the test folder the current one; the form must still
        // report the absolute path.
        QTest::newRow("existing file, relative path") << QStringList{"da.tmd"} << A::Ja << -1 << "" << ""
                                                      << QStringList{} << " Datei geöffnet" << "@/da.tmd";
        QTest::newRow("missing file, Ja") << QStringList{"@/neu.tmd"} << A::Ja << -1 << "" << fragen << QStringList{}
                                          << " Datei erzeugt" << "@/neu.tmd";
        // With Nein the form ends without a catalogue name, and aufruf() also checks that no file
        // was created.
        QTest::newRow("missing file, Nein") << QStringList{"@/neu.tmd"} << A::Nein << -1 << "" << fragen
                                            << QStringList{} << " Dialog abgebrochen" << "";
        // A folder exists, so no question comes up; opening stops with the access message and the
        // status stays as at the start.
        QTest::newRow("a folder") << QStringList{"@/ordner"} << A::Ja << -1 << "" << "" << QStringList{"Dateizugriff verweigert."}
                                  << " Programm gestartet" << "";
        QTest::newRow("no argument") << QStringList{} << A::Ja << -1 << "" << "" << QStringList{} << " Programm gestartet" << "";
        QTest::newRow("path after --") << QStringList{"--", "@/da.tmd"} << A::Ja << -1 << "" << "" << QStringList{}
                                       << " Datei geöffnet" << "@/da.tmd";
        // No form is built for a refused call: aufruf() returns before it reads the columns after
        // the error text, so they stay empty.
        QTest::newRow("two paths") << QStringList{"@/da.tmd", "@/neu.tmd"} << A::Ja << 2
                                   << "tlm: Zu viele Argumente" << "" << QStringList{} << "" << "";
        QTest::newRow("unknown option") << QStringList{"--farbe", "@/da.tmd"} << A::Ja << 2
                                        << "tlm: Unbekannte Option: farbe" << "" << QStringList{} << "" << "";
        // As file managers and xdg-open pass a file: a URL, percent-encoded.
        QTest::newRow("file URL") << QStringList{"file://@/da.tmd"} << A::Ja << -1 << "" << "" << QStringList{}
                                  << " Datei geöffnet" << "@/da.tmd";
        // Decoding turns %20 into a space and %2B into a plus sign, so the name must match the
        // file "Mein Katalog+1.tmd" that aufruf() writes.
        QTest::newRow("file URL, percent-encoded") << QStringList{"file://@/Mein%20Katalog%2B1.tmd"} << A::Ja << -1 << ""
                                                   << "" << QStringList{} << " Datei geöffnet" << "@/Mein Katalog+1.tmd";
        QTest::newRow("file URL, localhost") << QStringList{"file://localhost@/da.tmd"} << A::Ja << -1 << "" << ""
                                             << QStringList{} << " Datei geöffnet" << "@/da.tmd";
        QTest::newRow("file URL, missing file") << QStringList{"file://@/neu.tmd"} << A::Nein << -1 << "" << fragen
                                                << QStringList{} << " Dialog abgebrochen" << "";
        // A colon alone does not make an address: this is a relative file name and opens like one.
        QTest::newRow("a path with a colon") << QStringList{"typ:alt.tmd"} << A::Ja << -1 << "" << "" << QStringList{}
                                             << " Datei geöffnet" << "@/typ:alt.tmd";
        // Even "typ:/" with a single slash counts as a path, in contrast to the "://" addresses
        // that programm_data() expects to be refused. The folder "typ:" does not exist, hence the
        // question.
        QTest::newRow("a path with a colon and slash") << QStringList{"typ:/da.tmd"} << A::Nein << -1 << ""
                                                       << "Datei existiert nicht!\r\rSoll Datei: @/typ:/da.tmd erzeugt werden?"
                                                       << QStringList{} << " Dialog abgebrochen" << "";
        // clang-format on
    }

    void aufruf()
    {
        QFETCH(QStringList, argumente);
        QFETCH(Dialoge::Antwort, antwort);
        QFETCH(int, rueckgabe);
        QFETCH(QString, fehlerAnfang);
        QFETCH(QString, frage);
        QFETCH(QStringList, stopps);
        QFETCH(QString, status);
        QFETCH(QString, katalog);

        // The temporary folder may lie behind a symbolic link, while the current directory is
        // reported with links resolved; without the canonical form the relative-path rows could
        // differ in spelling.
        const QString ordner = QDir(m_ordner.path()).canonicalPath();
        const auto imOrdner = [&ordner](QString s) { return s.replace(QLatin1Char('@'), ordner); };
        // The row answered with Ja creates this file, and later rows expect it to be missing
        // again.
        QFile::remove(ordner + "/neu.tmd");
        for (const char *name : {"da.tmd", "Mein Katalog+1.tmd", "typ:alt.tmd"})
            katalogSchreiben(ordner + QLatin1Char('/') + QString::fromUtf8(name), {{"Tools", "Editor"}});
        QDir(ordner).mkpath(QStringLiteral("ordner"));
        const QString vorher = QDir::currentPath();
        QVERIFY(QDir::setCurrent(ordner));
        // Runs on every way out, including the early return for refused calls and the return a
        // failed QVERIFY or QCOMPARE makes.
        auto zurueck = qScopeGuard([&vorher] { QDir::setCurrent(vorher); });

        // The program's name comes first, as in argv. The expected messages begin with "tlm:",
        // without the folder.
        QStringList aufruf{QStringLiteral("/usr/bin/tlm")};
        for (const QString &a : argumente)
            aufruf << imOrdner(a);
        const Befehlszeile::Ergebnis e = Befehlszeile::auswerten(aufruf);

        QCOMPARE(e.fensterOeffnen, rueckgabe < 0);
        if (!e.fensterOeffnen) {
            QCOMPARE(e.rueckgabe, rueckgabe);
            QVERIFY(e.ausgabe.isEmpty());
            QVERIFY2(e.fehler.startsWith(fehlerAnfang), qPrintable(e.fehler));
            // Both refused rows of this table are wrong calls and carry the usage; the refused
            // addresses in programm_data() come without it.
            QVERIFY(e.fehler.contains(Befehlszeile::aufruf(QStringLiteral("tlm"))));
            return;
        }
        QVERIFY(e.ausgabe.isEmpty() && e.fehler.isEmpty());

        TestDialoge d;
        TestShell s;
        // Set before the form exists, so that the answer is ready when katalogOeffnen() asks.
        d.antworten = {antwort};
        TTLM_Formular f(d, s);
        if (!e.katalog.isEmpty())
            f.katalogOeffnen(e.katalog);

        // The count comes first: a failure here returns before letzteMeldung() is asked for a
        // message that never came.
        QCOMPARE(d.meldungen.size(), frage.isEmpty() ? 0 : 1);
        if (!frage.isEmpty())
            QCOMPARE(d.letzteMeldung(), imOrdner(frage));
        QCOMPARE(d.stopps, stopps);
        QCOMPARE(f.statusTextVon(0), status);
        QCOMPARE(f.dateiName(), imOrdner(katalog));
        // True for one row, the missing file answered with Ja; in the others a created file would
        // be an error.
        QCOMPARE(QFile::exists(ordner + "/neu.tmd"), katalog.endsWith(QLatin1String("neu.tmd")));
        if (katalog.isEmpty())
            QCOMPARE(f.statusTextVon(1), QStringLiteral(" keine Datei gewählt"));
        if (!katalog.isEmpty() && !katalog.endsWith(QLatin1String("neu.tmd"))) {
            // The single record written above shows that the file was really read and not just its
            // name taken over. A newly created catalogue has no such entry and is left out.
            QCOMPARE(listenEintraege(f), QStringList{"Editor~~~0"});
            // As after "Öffnen...": the dialog offers the path next time.
            QCOMPARE(dateiDialog(f, "OpenDialog")->selectedFiles().value(0), imOrdner(katalog));
        }
    }

    // What the program itself prints and returns, without a window and where no display can be
    // reached (over ssh, in a terminal): help and version on standard output, a wrong call on
    // standard error with status 2. Creating the GUI application there would abort the program.
    void programm_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<int>("rueckgabe");
        QTest::addColumn<QString>("ausgabe");
        QTest::addColumn<QString>("fehler");
        // Taken from the code under test, so the rows check when and where the usage is printed,
        // not its wording.
        const QString hilfe = Befehlszeile::aufruf(QStringLiteral("tlm"));
        // TLM_VERSION must be a string literal, as it is joined to its neighbours at compile time.
        const QString version = QStringLiteral("Talmiro (TLM) " TLM_VERSION "\n");
        // clang-format off
        QTest::newRow("--help") << QStringList{"--help"} << 0 << hilfe << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << hilfe << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "";
        // "xcb" belongs to -platform and must not count as a catalogue. Qt's options are accepted
        // in all three shapes: value apart, value after "=", and no value.
        QTest::newRow("Qt's options before --version") << QStringList{"-platform", "xcb", "--style=fusion", "-reverse", "--version"}
                                                       << 0 << version << "";
        QTest::newRow("unknown option") << QStringList{"-x"} << 2 << "" << "tlm: Unbekannte Option: x\n\n" + hilfe;
        QTest::newRow("a value for --help") << QStringList{"--help=ja"} << 2 << ""
                                            << "tlm: Ungültiger Aufruf: Die Option --help nimmt keinen Wert an.\n\n" + hilfe;
        QTest::newRow("two paths") << QStringList{"a.tmd", "b.tmd"} << 2 << ""
                                   << "tlm: Zu viele Argumente: es kann nur ein Katalog geöffnet werden.\n\n" + hilfe;
        // "fusion" is the value of -style; the two names after it are still one too many.
        QTest::newRow("two paths beside Qt's option") << QStringList{"-style", "fusion", "a.tmd", "b.tmd"} << 2 << ""
                                   << "tlm: Zu viele Argumente: es kann nur ein Katalog geöffnet werden.\n\n" + hilfe;
        // Refused addresses return 2 like a wrong call, but the message ends with the address and
        // no usage follows.
        QTest::newRow("http URL") << QStringList{"http://example.org/k.tmd"} << 2 << ""
                                  << "tlm: Nur Dateien auf diesem Rechner lassen sich öffnen, keine Adresse »http://«: "
                                     "http://example.org/k.tmd\n";
        QTest::newRow("sftp URL") << QStringList{"sftp://rechner/home/u/k.tmd"} << 2 << ""
                                  << "tlm: Nur Dateien auf diesem Rechner lassen sich öffnen, keine Adresse »sftp://«: "
                                     "sftp://rechner/home/u/k.tmd\n";
        QTest::newRow("file URL of another host") << QStringList{"file://rechner/home/u/k.tmd"} << 2 << ""
                                  << "tlm: Die Datei liegt auf einem anderen Rechner (rechner) und lässt sich nicht öffnen: "
                                     "file://rechner/home/u/k.tmd\n";
        // No foreign host here; it is the query after the path that keeps the URL from naming a
        // file.
        QTest::newRow("file URL naming no file") << QStringList{"file:///tmp/k.tmd?x=1"} << 2 << ""
                                                 << "tlm: Die Adresse nennt keine Datei: file:///tmp/k.tmd?x=1\n";
        // clang-format on
    }

    void programm()
    {
        QFETCH(QStringList, argumente);
        QFETCH(int, rueckgabe);
        QFETCH(QString, ausgabe);
        QFETCH(QString, fehler);
        QProcess tlm;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: a test run set to a platform without a display would pass it
        // on, and a GUI application created too early would go unnoticed.
        for (const char *anzeige : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            umgebung.remove(QString::fromLatin1(anzeige));
        // LC_ALL overrides the caller's other locale settings, so umlauts and »« arrive as the
        // UTF-8 that is decoded below.
        umgebung.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        tlm.setProcessEnvironment(umgebung);
        tlm.start(QStringLiteral(TLM_PROGRAMM), argumente);
        // Waits without a time limit; a program that could not be started makes this false.
        QVERIFY(tlm.waitForFinished(-1));
        // Checked before the exit code, which means nothing after a crash; an abort for want of a
        // display shows up here.
        QCOMPARE(tlm.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tlm.exitCode(), rueckgabe);
        QCOMPARE(QString::fromUtf8(tlm.readAllStandardOutput()), ausgabe);
        QCOMPARE(QString::fromUtf8(tlm.readAllStandardError()), fehler);
    }
};

// aufruf() builds a real form, so the test itself needs a GUI application; programm() takes the
// display away from the child process alone.
QTEST_MAIN(TstBefehlszeile)
#include "tst_befehlszeile.moc"
