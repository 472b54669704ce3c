/*
 * Runs the shell's "open" action against throwaway scripts and compares the code it returns at
 * once, the number of openers still running and how often the callback fired. Each test puts
 * scripts and document in its own temporary folder and makes that the current directory, because
 * the document is passed as a bare name. Outcomes arrive later through the event loop, so tests
 * that start an opener wait for laufende() to reach 0 before they read the record or the final
 * count.
 */
#include "ui/DesktopShell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

// The desktop's "open" action with stand-ins for the desktop's opener, so no test starts a
// real viewer: small scripts that record what they were given and end as told.
class TstShell : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void ohneHilfedateiScheitertEs();
    void unbekannteAktionScheitert_data();
    void unbekannteAktionScheitert();
    void nameGiltImAktuellenOrdner();
    void oeffnerMeldetSeinEnde_data();
    void oeffnerMeldetSeinEnde();
    void fensterWartetNicht_data();
    void fensterWartetNicht();

private:
    void hilfedateiAnlegen(const QString &ordner);
    QString oeffner(const QString &name, const QString &rumpf);
    int oeffnen(DesktopShell &shell, QWidget *besitzer = nullptr);

    QString startOrdner;
    std::unique_ptr<QTemporaryDir> ordner;
    // Counts calls of the callback that oeffnen() passes along; init() resets it, so a test
    // compares against its own calls only.
    int gemeldet = 0;
};

void TstShell::init()
{
    startOrdner = QDir::currentPath();
    ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(ordner->isValid());
    gemeldet = 0;
}

void TstShell::cleanup()
{
    // The current directory belongs to the whole process. Going back also leaves the temporary
    // folder before the next init() replaces and so deletes it.
    QDir::setCurrent(startOrdner);
}

void TstShell::hilfedateiAnlegen(const QString &ordnerPfad)
{
    QFile datei(ordnerPfad + QStringLiteral("/TLM.chm"));
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write("help");
}

// A script that writes its arguments to <name>.argumente and then runs `rumpf`.
QString TstShell::oeffner(const QString &name, const QString &rumpf)
{
    const QString pfad = ordner->filePath(name);
    QFile skript(pfad);
    if (!skript.open(QIODevice::WriteOnly))
        return QString();
    // $0 is the script's own path, so the record lands beside it; printf repeats its format,
    // giving one line for each argument.
    skript.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.argumente\"\n");
    skript.write(rumpf.toUtf8() + '\n');
    // Closing flushes the text and drops the write handle before anything runs the script.
    skript.close();
    skript.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return pfad;
}

int TstShell::oeffnen(DesktopShell &shell, QWidget *besitzer)
{
    return shell.ausfuehren(besitzer, QStringLiteral("open"), QStringLiteral("TLM.chm"), QString(), QString(),
                            Shell::Normal, [this] { ++gemeldet; });
}

void TstShell::ohneHilfedateiScheitertEs()
{
    DesktopShell shell(oeffner(QStringLiteral("oeffner"), QStringLiteral("exit 0")));
    QVERIFY(QDir::setCurrent(ordner->path()));
    QCOMPARE(oeffnen(shell), 2);
    QCOMPARE(shell.laufende(), 0);
    // The script writes its record before anything else, so a missing record shows that it never
    // ran.
    QVERIFY(!QFile::exists(ordner->filePath(QStringLiteral("oeffner.argumente"))));
    QCOMPARE(gemeldet, 0);
}

void TstShell::unbekannteAktionScheitert_data()
{
    QTest::addColumn<QString>("aktion");
    QTest::newRow("print") << "print";
    QTest::newRow("runas") << "runas";
}

void TstShell::unbekannteAktionScheitert()
{
    QFETCH(QString, aktion);
    DesktopShell shell(oeffner(QStringLiteral("oeffner"), QStringLiteral("exit 0")));
    hilfedateiAnlegen(ordner->path());
    QVERIFY(QDir::setCurrent(ordner->path()));
    // The document exists here, so only the action can be at fault. Codes up to 32 mean failure,
    // as with ShellExecute; the 42 of a successful call lies above.
    QVERIFY(shell.ausfuehren(nullptr, aktion, QStringLiteral("TLM.chm"), QString(), QString(), Shell::Normal, {})
            <= 32);
    QCOMPARE(shell.laufende(), 0);
}

// The name is looked up where the process stands at the time of the call, and the opener is
// given the document's full path.
void TstShell::nameGiltImAktuellenOrdner()
{
    DesktopShell shell(oeffner(QStringLiteral("oeffner"), QStringLiteral("exit 0")));
    hilfedateiAnlegen(ordner->path());
    QVERIFY(QDir::setCurrent(ordner->path()));
    QCOMPARE(oeffnen(shell), 42);
    // The record is complete only once the script has ended.
    QTRY_COMPARE(shell.laufende(), 0);
    QFile argumente(ordner->filePath(QStringLiteral("oeffner.argumente")));
    QVERIFY(argumente.open(QIODevice::ReadOnly));
    // The exact match also rules out a second argument, which would add a line.
    QCOMPARE(argumente.readAll(), QDir(ordner->path()).absoluteFilePath(QStringLiteral("TLM.chm")).toUtf8() + '\n');

    QTemporaryDir anderer;
    QVERIFY(QDir::setCurrent(anderer.path()));
    // The same shell now fails with 2, so it has not remembered the earlier folder.
    QCOMPARE(oeffnen(shell), 2);
    QCOMPARE(gemeldet, 0);
}

void TstShell::oeffnerMeldetSeinEnde_data()
{
    QTest::addColumn<QString>("rumpf"); // empty: no opener program at all
    QTest::addColumn<int>("meldungen");
    QTest::newRow("ends well") << "exit 0" << 0;
    QTest::newRow("exits with 3 (no viewer for the type)") << "exit 3" << 1;
    // $$ is the script's own process id, so it dies by a signal and has no exit code of its own.
    QTest::newRow("killed") << "kill -9 $$" << 1;
    QTest::newRow("cannot be started") << "" << 1;
}

// The call hands the document over at once; how the opener ended is reported once, later.
void TstShell::oeffnerMeldetSeinEnde()
{
    QFETCH(QString, rumpf);
    QFETCH(int, meldungen);
    const QString programm = rumpf.isEmpty() ? ordner->filePath(QStringLiteral("gibt-es-nicht"))
                                             : oeffner(QStringLiteral("oeffner"), rumpf);
    DesktopShell shell(programm);
    hilfedateiAnlegen(ordner->path());
    QVERIFY(QDir::setCurrent(ordner->path()));
    // Even an opener that cannot be started gives 42; that failure shows only in the callback
    // count.
    QCOMPARE(oeffnen(shell), 42);
    QTRY_COMPARE(shell.laufende(), 0);
    // Delivers what is still queued, so that a surplus report would be counted too.
    QCoreApplication::processEvents();
    QCOMPARE(gemeldet, meldungen);
}

void TstShell::fensterWartetNicht_data()
{
    QTest::addColumn<bool>("fensterBleibt");
    QTest::newRow("window still there: told") << true;
    QTest::newRow("window closed meanwhile: no one told") << false;
}

// The call returns while the opener still runs; its failure reaches the window only while the
// window exists.
void TstShell::fensterWartetNicht()
{
    QFETCH(bool, fensterBleibt);
    const QString weiter = ordner->filePath(QStringLiteral("weiter"));
    // The script polls for the file `weiter` and then fails, so the test decides when it ends and
    // laufende() is reliably 1 until then.
    DesktopShell shell(oeffner(QStringLiteral("oeffner"),
                               QStringLiteral("while [ ! -e '%1' ]; do sleep 0.02; done; exit 1").arg(weiter)));
    hilfedateiAnlegen(ordner->path());
    QVERIFY(QDir::setCurrent(ordner->path()));
    auto fenster = std::make_unique<QWidget>();
    QCOMPARE(oeffnen(shell, fenster.get()), 42);
    QCOMPARE(shell.laufende(), 1);
    QCOMPARE(gemeldet, 0);
    if (!fensterBleibt)
        fenster.reset();
    // Creating the empty file is the signal; the temporary QFile closes it at the end of the
    // statement.
    QFile(weiter).open(QIODevice::WriteOnly);
    QTRY_COMPARE(shell.laufende(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(gemeldet, fensterBleibt ? 1 : 0);
}

QTEST_MAIN(TstShell)
#include "tst_shell.moc"
