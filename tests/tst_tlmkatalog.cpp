#include "StoreTestHilfe.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace StoreTest;

// The built program as a user runs it: output, failure texts and exit codes.
class TstTlmKatalog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void aufruf_data();
    void aufruf();

private:
    std::unique_ptr<QTemporaryDir> m_ordner;
};

namespace {

// A record by hand: category and name, five empty texts, the date; zeros fill the room.
QByteArray satz(const QByteArray &kategorie, const QByteArray &name)
{
    QByteArray roh = rohSatz(kategorie, name, '\0');
    roh.replace(412, 11,
                "\x0A"
                "01.02.2003");
    return roh;
}

QByteArray katalog()
{
    return satz("Tools", "Zip") + satz("~L~", "Weg") + satz("Spiele", "Schach") + satz("Tools", "editor")
           + satz("Spiele", "\xC4gypten") + satz("Tools", "Zip");
}

QByteArray csvZeile(int index, const QByteArray &kategorie, const QByteArray &name)
{
    return QByteArray::number(index) + ";" + kategorie + ";" + name + ";;;;;;01.02.2003\r\n";
}

} // namespace

void TstTlmKatalog::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
    QVERIFY(schreibeDatei(m_ordner->filePath("k.tmd"), katalog()));
    QVERIFY(schreibeDatei(m_ordner->filePath("rest.tmd"), satz("A", "B") + satz("C", "D") + "rest"));
    QVERIFY(schreibeDatei(m_ordner->filePath("gut.csv"), "ProgrammName;Kategorie\r\nNeu;Tools\r\n"));
    QVERIFY(schreibeDatei(m_ordner->filePath("schlecht.csv"), "ProgrammName;Kategorie\r\nNeu;Tools\r\n;Spiele\r\n"));
}

void TstTlmKatalog::aufruf_data()
{
    QTest::addColumn<QStringList>("argumente"); // "@" stands for the test's folder
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("ausgabe"); // standard output, from its start
    QTest::addColumn<QByteArray>("fehler");  // standard error, from its start
    QTest::addColumn<bool>("katalogWieVorher");

    const QByteArray csv
        = "\xEF\xBB\xBFIndex;Kategorie;ProgrammName;Beschreibung;Betriebssystem;Version;Quelle;Preis;Datum\r\n"
          + csvZeile(0, "Tools", "Zip") + csvZeile(2, "Spiele", "Schach") + csvZeile(3, "Tools", "editor")
          + csvZeile(4, "Spiele", "\xC3\x84gypten") + csvZeile(5, "Tools", "Zip");
    const QByteArray liste
        = "\xC3\x84gypten\tSpiele\t4\neditor\tTools\t3\nSchach\tSpiele\t2\nZip\tTools\t0\nZip\tTools\t5\n";

    // clang-format off
    QTest::newRow("Hilfe") << QStringList{"--help"} << 0 << QByteArray("Aufruf:\n  tlm-katalog export DATEI") << QByteArray() << true;
    QTest::newRow("Version") << QStringList{"--version"} << 0 << QByteArray("tlm-katalog 1.0\n") << QByteArray() << true;
    QTest::newRow("export") << QStringList{"export", "@/k.tmd"} << 0 << csv << QByteArray() << true;
    QTest::newRow("export nach Datei") << QStringList{"export", "--format=json", "@/k.tmd", "--ausgabe", "@/k.json"} << 0
                                       << QByteArray() << QByteArray() << true;
    QTest::newRow("import") << QStringList{"import", "@/k.tmd", "@/gut.csv"} << 0 << QByteArray("1 Satz angehängt. Sicherung: @/k.tmd~\n")
                            << QByteArray() << false;
    QTest::newRow("import in neue Datei") << QStringList{"import", "@/neu.tmd", "@/gut.csv"} << 0
                                          << QByteArray("1 Satz angehängt.\n") << QByteArray() << true;
    QTest::newRow("pruefen ohne Befund") << QStringList{"pruefen", "@/k.tmd"} << 0
                                         << QByteArray("6 Sätze geprüft, keine Befunde.\n") << QByteArray() << true;
    QTest::newRow("verdichten") << QStringList{"verdichten", "@/k.tmd"} << 0 << QByteArray("1 Satz entfernt.\n")
                                << QByteArray() << false;
    QTest::newRow("liste") << QStringList{"liste", "@/k.tmd"} << 0 << liste << QByteArray() << true;
    QTest::newRow("liste einer Kategorie") << QStringList{"liste", "@/k.tmd", "--kategorie", "Tools"} << 0
                                           << QByteArray("editor\tTools\t3\nZip\tTools\t0\nZip\tTools\t5\n") << QByteArray() << true;
    QTest::newRow("liste einer Suche") << QStringList{"liste", "--suche", "SCHACH", "@/k.tmd"} << 0
                                       << QByteArray("Schach\tSpiele\t2\n") << QByteArray() << true;

    QTest::newRow("export: Datei fehlt") << QStringList{"export", "@/fehlt.tmd"} << 1 << QByteArray()
                                         << QByteArray("tlm-katalog: @/fehlt.tmd: Datei nicht gefunden.\n") << true;
    QTest::newRow("export: Ziel ist der Katalog") << QStringList{"export", "@/k.tmd", "--ausgabe", "@/k.tmd"} << 1 << QByteArray()
                                                  << QByteArray("tlm-katalog: @/k.tmd: Das Ziel ist der Katalog selbst.\n") << true;
    QTest::newRow("import: Zeile abgewiesen") << QStringList{"import", "@/k.tmd", "@/schlecht.csv"} << 1 << QByteArray()
                                              << QByteArray("tlm-katalog: @/schlecht.csv, Zeile 3: Programmname fehlt! "
                                                            "Nichts angehängt.\n")
                                              << true;
    // clang-format on
    QTest::newRow("import: Quelle fehlt") << QStringList{"import", "@/k.tmd", "@/fehlt.csv"} << 1 << QByteArray()
                                          << QByteArray("tlm-katalog: @/fehlt.csv: Datei nicht gefunden.\n") << true;
    QTest::newRow("pruefen mit Befund") << QStringList{"pruefen", "@/rest.tmd"} << 1
                                        << QByteArray("Dateiende: Rest von 4 Bytes nach dem letzten ganzen Satz\n"
                                                      "2 Sätze geprüft, 1 Befund.\n")
                                        << QByteArray() << true;
    // clang-format off
    QTest::newRow("liste: Rest am Ende") << QStringList{"liste", "@/rest.tmd"} << 1 << QByteArray()
                                         << QByteArray("tlm-katalog: @/rest.tmd: Versuch hinter dem Dateiende zu lesen.\n") << true;
    QTest::newRow("verdichten: Ordner") << QStringList{"verdichten", "@"} << 1 << QByteArray()
                                        << QByteArray("tlm-katalog: @: Dateizugriff verweigert.\n") << true;

    QTest::newRow("pruefen: Datei fehlt") << QStringList{"pruefen", "@/fehlt.tmd"} << 2 << QByteArray()
                                          << QByteArray("tlm-katalog: @/fehlt.tmd: Datei nicht gefunden.\n") << true;
    QTest::newRow("ohne Befehl") << QStringList{} << 2 << QByteArray()
                                 << QByteArray("tlm-katalog: Kein Befehl angegeben.\n\nAufruf:\n") << true;
    QTest::newRow("unbekannter Befehl") << QStringList{"kopieren", "@/k.tmd"} << 2 << QByteArray()
                                        << QByteArray("tlm-katalog: Unbekannter Befehl kopieren.\n\nAufruf:\n") << true;
    QTest::newRow("unbekannte Option") << QStringList{"export", "@/k.tmd", "--gross"} << 2 << QByteArray()
                                       << QByteArray("tlm-katalog: Unbekannte Option --gross.\n\nAufruf:\n") << true;
    QTest::newRow("unbekannte Option vor dem Befehl") << QStringList{"-x"} << 2 << QByteArray()
                                                      << QByteArray("tlm-katalog: Unbekannte Option -x.\n") << true;
    QTest::newRow("unbekanntes Format") << QStringList{"export", "@/k.tmd", "--format", "xml"} << 2 << QByteArray()
                                        << QByteArray("tlm-katalog: Unbekanntes Format xml (csv oder json)\n") << true;
    QTest::newRow("Option einer anderen Befehls") << QStringList{"verdichten", "@/k.tmd", "--suche", "x"} << 2
                                                  << QByteArray() << QByteArray("tlm-katalog: Unbekannte Option --suche.\n") << true;
    QTest::newRow("Angabe fehlt") << QStringList{"import", "@/k.tmd"} << 2 << QByteArray()
                                  << QByteArray("tlm-katalog: import: zu wenige Angaben.\n") << true;
    QTest::newRow("Angabe zu viel") << QStringList{"pruefen", "@/k.tmd", "@/gut.csv"} << 2 << QByteArray()
                                    << QByteArray("tlm-katalog: pruefen: überzählige Angabe @/gut.csv.\n") << true;
    QTest::newRow("Kategorie und Suche") << QStringList{"liste", "@/k.tmd", "--kategorie", "A", "--suche", "B"} << 2
                                         << QByteArray() << QByteArray("tlm-katalog: liste: entweder --kategorie oder --suche.\n")
                                         << true;
    // clang-format on
}

void TstTlmKatalog::aufruf()
{
    QFETCH(QStringList, argumente);
    QFETCH(int, code);
    QFETCH(QByteArray, ausgabe);
    QFETCH(QByteArray, fehler);
    QFETCH(bool, katalogWieVorher);
    // A wrong call names no file; its failure line is followed by the usage.
    const bool falscherAufruf = code == 2 && !fehler.startsWith("tlm-katalog: @");
    const QString ordner = m_ordner->path();
    for (QString &a : argumente)
        a.replace(QLatin1Char('@'), ordner);
    const QByteArray ordnerBytes = QFile::encodeName(ordner);
    ausgabe.replace('@', ordnerBytes);
    fehler.replace('@', ordnerBytes);

    QProcess programm;
    programm.start(QStringLiteral(TLM_KATALOG), argumente);
    QVERIFY(programm.waitForFinished(60000));
    QCOMPARE(programm.exitStatus(), QProcess::NormalExit);
    const QByteArray aus = programm.readAllStandardOutput();
    const QByteArray err = programm.readAllStandardError();
    // The help is checked by its start; every other output in full.
    if (ausgabe.startsWith("Aufruf"))
        QVERIFY2(aus.startsWith(ausgabe), aus.constData());
    else
        QCOMPARE(aus, ausgabe);
    // A failure is one line; a wrong call adds the usage after a blank line.
    const qsizetype zeile = err.indexOf('\n') + 1;
    QCOMPARE(err.left(zeile), fehler.left(fehler.indexOf('\n') + 1));
    QCOMPARE(err.mid(zeile).startsWith("\nAufruf:\n"), falscherAufruf);
    if (!falscherAufruf)
        QCOMPARE(err.size(), zeile);
    QCOMPARE(programm.exitCode(), code);
    QCOMPARE(dateiInhalt(m_ordner->filePath("k.tmd")) == katalog(), katalogWieVorher);
}

QTEST_GUILESS_MAIN(TstTlmKatalog)
#include "tst_tlmkatalog.moc"
