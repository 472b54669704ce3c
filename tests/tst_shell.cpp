#include "ui/DesktopShell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// Stands in for the desktop's viewer, so no test starts a real program.
class Betrachter : public QObject {
    Q_OBJECT
public:
    QList<QUrl> geoeffnet;
public slots:
    void oeffnen(const QUrl &url) { geoeffnet << url; }
};

class TstShell : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void ohneHilfedateiScheitertEs();
    void unbekannteAktionScheitert_data();
    void unbekannteAktionScheitert();
    void vorhandeneDateiGehtAnDenBetrachter();
    void verweigerterBetrachterScheitert();

private:
    void hilfedateiAnlegen(const QString &ordner);

    QString startOrdner;
    QTemporaryDir ordner;
    Betrachter betrachter;
    DesktopShell shell;
};

void TstShell::init()
{
    startOrdner = QDir::currentPath();
    QVERIFY(ordner.isValid());
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &betrachter, "oeffnen");
    betrachter.geoeffnet.clear();
}

void TstShell::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDir::setCurrent(startOrdner);
}

void TstShell::hilfedateiAnlegen(const QString &ordnerPfad)
{
    QFile datei(ordnerPfad + QStringLiteral("/TLM.chm"));
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write("help");
}

void TstShell::ohneHilfedateiScheitertEs()
{
    QVERIFY(QDir::setCurrent(ordner.path()));
    const int ergebnis = shell.ausfuehren(nullptr, QStringLiteral("open"),
                                          QStringLiteral("TLM.chm"), QString(), QString(),
                                          Shell::Normal);
    QCOMPARE(ergebnis, 2);
    QVERIFY(betrachter.geoeffnet.isEmpty());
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
    hilfedateiAnlegen(ordner.path());
    QVERIFY(QDir::setCurrent(ordner.path()));
    QVERIFY(shell.ausfuehren(nullptr, aktion, QStringLiteral("TLM.chm"), QString(), QString(),
                             Shell::Normal) <= 32);
    QVERIFY(betrachter.geoeffnet.isEmpty());
}

void TstShell::vorhandeneDateiGehtAnDenBetrachter()
{
    hilfedateiAnlegen(ordner.path());
    QVERIFY(QDir::setCurrent(ordner.path()));
    QVERIFY(shell.ausfuehren(nullptr, QStringLiteral("open"), QStringLiteral("TLM.chm"),
                             QString(), QString(), Shell::Normal) > 32);
    QCOMPARE(betrachter.geoeffnet,
             QList<QUrl>{QUrl::fromLocalFile(QDir(ordner.path()).absoluteFilePath("TLM.chm"))});

    // The name is looked up where the process stands at the time of the call.
    QTemporaryDir anderer;
    QVERIFY(QDir::setCurrent(anderer.path()));
    QCOMPARE(shell.ausfuehren(nullptr, QStringLiteral("open"), QStringLiteral("TLM.chm"),
                              QString(), QString(), Shell::Normal),
             2);
    QCOMPARE(betrachter.geoeffnet.size(), 1);
}

void TstShell::verweigerterBetrachterScheitert()
{
    hilfedateiAnlegen(ordner.path());
    QVERIFY(QDir::setCurrent(ordner.path()));
    // A handler that cannot be called makes the desktop refuse the document.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &betrachter, "gibtEsNicht");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No such method")));
    QCOMPARE(shell.ausfuehren(nullptr, QStringLiteral("open"), QStringLiteral("TLM.chm"),
                              QString(), QString(), Shell::Normal),
             31);
}

QTEST_MAIN(TstShell)
#include "tst_shell.moc"
