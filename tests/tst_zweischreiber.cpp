#include "Fensterelement.h"
#include "Fensterzugriff.h"
#include "Katalogbau.h"
#include "StoreTestHilfe.h"
#include "TestDialoge.h"

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Two writers on one catalogue: two windows in this process, or a second program. Whatever the
// other writer did, no record is lost, and a window that finds the catalogue changed behind
// its view writes nothing, says so and shows the file as it is.

namespace {

// Hundreds of appends by three writers taking turns: minutes on a loaded machine.
const bool ohneWachhund = StoreTest::ohneZeitgrenze();

// The records of a file as "category/name/price", read straight from the bytes: the length
// byte at each field's offset, then its text.
QStringList saetzeInDatei(const QString &pfad)
{
    const QByteArray roh = dateiInhalt(pfad);
    auto feld = [&](qsizetype satz, int stelle) {
        const qsizetype anfang = satz * 423 + stelle;
        return QString::fromLatin1(roh.mid(anfang + 1, static_cast<unsigned char>(roh[anfang])));
    };
    QStringList saetze;
    for (qsizetype i = 0; (i + 1) * 423 <= roh.size(); ++i)
        saetze << feld(i, 0) + QLatin1Char('/') + feld(i, 31) + QLatin1Char('/') + feld(i, 396);
    if (roh.size() % 423)
        saetze << QStringLiteral("Rest");
    return saetze;
}

} // namespace

class TestZweiSchreiber : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_ordner;
    TestDialoge m_dialogeA, m_dialogeB;
    TestShell m_shell;
    std::unique_ptr<TTLM_Formular> a, b;
    int m_situationen = 0;

    QString pfad(const QString &name = QStringLiteral("k.tmd")) const { return m_ordner->filePath(name); }

    // What a rebuilt window shows of the file: its list entries.
    QStringList frischeListe()
    {
        TestDialoge d;
        return listenEintraege(*fensterAufKatalog(d, m_shell, pfad(), false));
    }

private slots:
    void init()
    {
        m_ordner = std::make_unique<QTemporaryDir>();
        m_dialogeA = {};
        m_dialogeB = {};
        a = fensterMitKatalog(m_dialogeA, m_shell, pfad(),
                              {{"Tools", "Anton"}, {"~L~", "Weg"}, {"Tools", "Berta"}, {"Spiele", "Caesar"}});
        b = fensterAufKatalog(m_dialogeB, m_shell, pfad());
    }

    void cleanup()
    {
        a.reset();
        b.reset();
    }

    void cleanupTestCase() { qInfo("two-writer situations tried: %d", m_situationen); }

    void zweiFenster_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QStringList>("datei"); // the records afterwards, in file order
        QTest::addColumn<bool>("abgewiesen");   // B was told the catalogue had changed

        const QStringList verdichtet{"Tools/Anton/0", "Tools/Berta/0", "Spiele/Caesar/0"};
        const QStringList anderer{"X/Null/0", "X/Eins/0", "X/Zwei/0"};
        // clang-format off
        QTest::newRow("A verdichtet, B speichert") << "verdichtenSpeichern" << verdichtet << true;
        QTest::newRow("A verdichtet, B löscht") << "verdichtenLoeschen" << verdichtet << true;
        QTest::newRow("Datei ersetzt, B speichert") << "ersetztSpeichern" << anderer << true;
        QTest::newRow("Datei gekürzt, B speichert") << "gekuerztSpeichern" << QStringList{"Tools/Anton/0"} << true;
        QTest::newRow("A löscht, B speichert unverändert")
            << "geloeschtSpeichern" << QStringList{"Tools/Anton/0", "~L~/Weg/0", "~L~/Berta/0", "Spiele/Caesar/0"} << true;
        QTest::newRow("A und B ändern denselben Satz")
            << "beideAendern" << QStringList{"Tools/Anton/0", "~L~/Weg/0", "Tools/Berta/1", "Spiele/Caesar/0"} << true;
        QTest::newRow("A hängt an, B speichert einen anderen Satz")
            << "anhaengenSpeichern"
            << QStringList{"Tools/Anton/0", "~L~/Weg/0", "Tools/Berta/2", "Spiele/Caesar/0", "Tools/Dora/0"} << false;
        QTest::newRow("B hängt an, während A verdichtet")
            << "anhaengenBeimVerdichten" << QStringList{"Tools/Anton/0", "Tools/Berta/0", "Spiele/Caesar/0", "Tools/Dora/0"}
            << false;
        // clang-format on
    }

    void zweiFenster()
    {
        QFETCH(QString, fall);
        QFETCH(QStringList, datei);
        QFETCH(bool, abgewiesen);
        ++m_situationen;

        auto bSpeichertBerta = [&](const QString &preis) {
            eintragZeigen(*b, 2);
            element<QLineEdit>(*b, "Preis")->setText(preis);
        };
        auto neu = [](TTLM_Formular &f, const QString &name) {
            element<QLineEdit>(f, "Kategorie")->setText(QStringLiteral("Tools"));
            element<QLineEdit>(f, "ProgrammName")->setText(name);
            element<QLineEdit>(f, "Preis")->setText(QStringLiteral("0"));
            element<QPushButton>(f, "Satz_Neu")->click();
        };

        if (fall == "verdichtenSpeichern" || fall == "verdichtenLoeschen") {
            bSpeichertBerta(QStringLiteral("99"));
            element<QAction>(*a, "Speichern")->trigger();
            if (fall == "verdichtenSpeichern")
                element<QPushButton>(*b, "Satz_Speichern")->click();
            else
                element<QPushButton>(*b, "Satz_Loeschen")->click();
        } else if (fall == "ersetztSpeichern") {
            bSpeichertBerta(QStringLiteral("99"));
            katalogSchreiben(pfad("anders.tmd"), {{"X", "Null"}, {"X", "Eins"}, {"X", "Zwei"}});
            QVERIFY(::rename(QFile::encodeName(pfad("anders.tmd")).constData(), QFile::encodeName(pfad()).constData())
                    == 0);
            element<QPushButton>(*b, "Satz_Speichern")->click();
        } else if (fall == "gekuerztSpeichern") {
            bSpeichertBerta(QStringLiteral("99"));
            QVERIFY(QFile(pfad()).resize(423));
            element<QPushButton>(*b, "Satz_Speichern")->click();
        } else if (fall == "geloeschtSpeichern") {
            eintragZeigen(*b, 2);
            eintragZeigen(*a, 2);
            element<QPushButton>(*a, "Satz_Loeschen")->click();
            element<QPushButton>(*b, "Satz_Speichern")->click();
        } else if (fall == "beideAendern") {
            eintragZeigen(*b, 2);
            eintragZeigen(*a, 2);
            element<QLineEdit>(*a, "Preis")->setText(QStringLiteral("1"));
            element<QPushButton>(*a, "Satz_Speichern")->click();
            element<QLineEdit>(*b, "Preis")->setText(QStringLiteral("2"));
            element<QPushButton>(*b, "Satz_Speichern")->click();
        } else if (fall == "anhaengenSpeichern") {
            bSpeichertBerta(QStringLiteral("2"));
            neu(*a, QStringLiteral("Dora"));
            element<QPushButton>(*b, "Satz_Speichern")->click();
        } else if (fall == "anhaengenBeimVerdichten") {
            m_dialogeA.beiMeldung = [&](const QString &) {
                m_dialogeA.beiMeldung = nullptr;
                neu(*b, QStringLiteral("Dora"));
            };
            element<QAction>(*a, "Speichern")->trigger();
        }

        QCOMPARE(m_dialogeA.stopps, QStringList());
        QCOMPARE(m_dialogeB.stopps, QStringList());
        QCOMPARE(saetzeInDatei(pfad()), datei);
        const bool gemeldet = m_dialogeB.letzteMeldung().contains(QStringLiteral("außerhalb dieses Fensters geändert"));
        QCOMPARE(gemeldet, abgewiesen);
        if (abgewiesen) {
            // B shows the file as it is now and still holds what the user typed.
            QCOMPARE(listenEintraege(*b), frischeListe());
            QCOMPARE(b->statusTextVon(0), QStringLiteral(" Datei anderswo geändert"));
            if (fall != "geloeschtSpeichern" && fall != "beideAendern")
                QCOMPARE(element<QLineEdit>(*b, "Preis")->text(), QStringLiteral("99"));
            if (fall == "beideAendern")
                QCOMPARE(element<QLineEdit>(*b, "Preis")->text(), QStringLiteral("2"));
        }
    }

    void gespeichertNachAbweisung_data()
    {
        QTest::addColumn<QString>("anderswo");  // what B did to the record A shows
        QTest::addColumn<bool>("dritter");      // B changes the record once more before A's second store
        QTest::addColumn<QString>("eintrag");   // A's selected entry after the refusal, empty: none
        QTest::addColumn<QStringList>("datei"); // the records after A's last store, in file order

        const QStringList verdichtet{"Tools/Anton/0", "Tools/Berta/von A", "Spiele/Caesar/0"};
        const QStringList gespeichert{"Tools/Anton/0", "~L~/Weg/0", "Tools/Berta/von A", "Spiele/Caesar/0"};
        QTest::newRow("B speichert") << "speichern" << false << "Berta~~~2" << gespeichert;
        QTest::newRow("B speichert, dann noch einmal") << "speichern" << true << "Berta~~~2" << gespeichert;
        QTest::newRow("B verdichtet") << "verdichten" << false << "Berta~~~1" << verdichtet;
        QTest::newRow("B verdichtet, dann speichert") << "verdichten" << true << "Berta~~~1" << verdichtet;
        QTest::newRow("B löscht") << "loeschen" << false << ""
                                  << QStringList{"Tools/Anton/0", "~L~/Weg/0", "~L~/Berta/0", "Spiele/Caesar/0"};
    }

    // A's store refused because B changed the catalogue: A's entry is selected again where the
    // file still holds the record, A's text stays, and a second "Speichern" writes it over B's
    // change, checked against the record as the file held it at the refusal.
    void gespeichertNachAbweisung()
    {
        QFETCH(QString, anderswo);
        QFETCH(bool, dritter);
        QFETCH(QString, eintrag);
        QFETCH(QStringList, datei);
        ++m_situationen;

        auto bSpeichert = [&](const QString &preis) {
            eintragZeigen(*b, anderswo == "verdichten" ? 1 : 2);
            element<QLineEdit>(*b, "Preis")->setText(preis);
            element<QPushButton>(*b, "Satz_Speichern")->click();
        };
        auto aSpeichert = [&] {
            m_dialogeA.meldungen.clear();
            element<QPushButton>(*a, "Satz_Speichern")->click();
        };
        const QString abgewiesen = QStringLiteral("Datei %1\r wurde inzwischen außerhalb dieses Fensters geändert!\r"
                                                  " Der Satz wurde nicht gespeichert. Die Ansicht wird neu aufgebaut.")
                                       .arg(pfad());
        const QString erhalten
            = QStringLiteral(" Ihre Eingaben sind erhalten; »Speichern« schreibt sie über die andere Änderung.");
        // After each refusal: the file as a fresh window shows it, A's entry and text, and the button.
        auto nachAbweisung = [&] {
            QCOMPARE(m_dialogeA.meldungen.size(), 1);
            QCOMPARE(m_dialogeA.letzteMeldung(), eintrag.isEmpty() ? abgewiesen : abgewiesen + erhalten);
            QCOMPARE(listenEintraege(*a), frischeListe());
            QCOMPARE(listenEintraege(*a).value(gewaehlteZeile(*a)), eintrag);
            QCOMPARE(element<QLineEdit>(*a, "Preis")->text(), QStringLiteral("von A"));
            QCOMPARE(element<QPushButton>(*a, "Satz_Speichern")->isEnabled(), !eintrag.isEmpty());
        };

        eintragZeigen(*a, 2);
        element<QLineEdit>(*a, "Preis")->setText(QStringLiteral("von A"));
        if (anderswo == "speichern") {
            bSpeichert(QStringLiteral("von B"));
        } else if (anderswo == "verdichten") {
            element<QAction>(*b, "Speichern")->trigger();
        } else {
            eintragZeigen(*b, 2);
            element<QPushButton>(*b, "Satz_Loeschen")->click();
        }
        const QByteArray nachB = dateiInhalt(pfad());
        aSpeichert();
        nachAbweisung();
        QCOMPARE(dateiInhalt(pfad()), nachB);
        if (dritter) {
            bSpeichert(QStringLiteral("noch B"));
            const QByteArray nachDrittem = dateiInhalt(pfad());
            aSpeichert();
            nachAbweisung();
            QCOMPARE(dateiInhalt(pfad()), nachDrittem);
        }
        if (!eintrag.isEmpty()) {
            aSpeichert();
            QCOMPARE(m_dialogeA.meldungen.size(), 0);
        }
        QCOMPARE(m_dialogeA.stopps, QStringList());
        QCOMPARE(m_dialogeB.stopps, QStringList());
        QCOMPARE(saetzeInDatei(pfad()), datei);
    }

    // "Öffnen..." on a missing file asks before creating it; a file that appears meanwhile is
    // opened, not emptied.
    void erscheintWaehrendDerFrage()
    {
        ++m_situationen;
        m_dialogeA.dateien = {pfad("neu.tmd")};
        m_dialogeA.beiMeldung = [&](const QString &) {
            m_dialogeA.beiMeldung = nullptr;
            katalogSchreiben(pfad("neu.tmd"), {{"Tools", "Emil"}});
        };
        element<QAction>(*a, "Oeffnen")->trigger();
        QCOMPARE(m_dialogeA.stopps, QStringList());
        QCOMPARE(saetzeInDatei(pfad("neu.tmd")), QStringList{"Tools/Emil/0"});
        QCOMPARE(a->dateiName(), pfad("neu.tmd"));
        QCOMPARE(listenEintraege(*a), QStringList{"Emil~~~0"});
        QCOMPARE(a->statusTextVon(0), QStringLiteral(" Datei geöffnet"));
    }

    // Two programs appending at once: every record arrives, each at an index of its own. Each
    // writer waits for the others' locks as long as they last, so that a loaded machine only
    // makes the test slower.
    void zweiProgrammeHaengenAn()
    {
        ++m_situationen;
        const StoreTest::WartezeitFuerTest warten{std::chrono::hours(1)};
        QProcess eins, zwei;
        eins.start(QStringLiteral(SCHREIBKIND),
                   {QStringLiteral("anhaengen"), pfad(), QStringLiteral("300"), QStringLiteral("E")});
        zwei.start(QStringLiteral(SCHREIBKIND),
                   {QStringLiteral("anhaengen"), pfad(), QStringLiteral("300"), QStringLiteral("Z")});
        element<QLineEdit>(*b, "ProgrammName")->setText(QStringLiteral("Fenster"));
        for (int i = 0; i < 20; ++i)
            element<QPushButton>(*b, "Satz_Neu")->click();
        QVERIFY(eins.waitForFinished(-1) && zwei.waitForFinished(-1));
        QCOMPARE(eins.exitCode(), 0);
        QCOMPARE(zwei.exitCode(), 0);
        QCOMPARE(m_dialogeB.stopps, QStringList());

        const QStringList saetze = saetzeInDatei(pfad());
        QCOMPARE(saetze.size(), 4 + 600 + 20);
        for (const char *praefix : {"Kind/E", "Kind/Z"})
            for (int i = 0; i < 300; ++i)
                QVERIFY2(saetze.contains(QStringLiteral("%1%2/").arg(QLatin1String(praefix)).arg(i)), praefix);
        QCOMPARE(saetze.count(QStringLiteral("Tools/Fenster/Preis")), 0); // the placeholder was typed over
        QCOMPARE(saetze.filter(QStringLiteral("/Fenster/")).size(), 20);
    }

    void gesperrtVonAnderemProgramm_data()
    {
        QTest::addColumn<int>("haltMs"); // -1: until the window's command has ended
        QTest::addColumn<int>("warteMs");
        QTest::addColumn<bool>("geschrieben");
        // Neither outcome hangs on the machine's speed: the short hold ends long before the wait
        // would, the long one only after the command has given up.
        QTest::newRow("kurz gehalten: der Befehl wartet") << 300 << 3600000 << true;
        QTest::newRow("zu lange gehalten: E/A-Fehler 32") << -1 << 300 << false;
    }

    // An instance that holds the catalogue while it writes is waited for, a bounded time.
    void gesperrtVonAnderemProgramm()
    {
        QFETCH(int, haltMs);
        QFETCH(int, warteMs);
        QFETCH(bool, geschrieben);
        ++m_situationen;
        const StoreTest::WartezeitFuerTest warten{std::chrono::milliseconds(warteMs)};
        const QByteArray vorher = dateiInhalt(pfad());
        QProcess halter;
        halter.start(QStringLiteral(SCHREIBKIND), {QStringLiteral("sperren"), pfad(), QString::number(haltMs)});
        QVERIFY(halter.waitForReadyRead(-1));
        QCOMPARE(halter.readLine().trimmed(), QByteArray("gesperrt"));

        eintragZeigen(*b, 2);
        element<QLineEdit>(*b, "Preis")->setText(QStringLiteral("5"));
        element<QPushButton>(*b, "Satz_Speichern")->click();
        halter.closeWriteChannel();
        QVERIFY(halter.waitForFinished(-1));

        if (geschrieben) {
            QCOMPARE(m_dialogeB.stopps, QStringList());
            QCOMPARE(saetzeInDatei(pfad()).value(2), QStringLiteral("Tools/Berta/5"));
        } else {
            QCOMPARE(m_dialogeB.stopps, QStringList{QStringLiteral("E/A-Fehler 32.")});
            QCOMPARE(dateiInhalt(pfad()), vorher);
            QCOMPARE(element<QLineEdit>(*b, "Preis")->text(), QStringLiteral("5"));
        }
    }
};

QTEST_MAIN(TestZweiSchreiber)
#include "tst_zweischreiber.moc"
