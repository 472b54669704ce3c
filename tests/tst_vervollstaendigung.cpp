/*
 * Runs the completion function on half-typed command lines and compares what it offers.
 * initTestCase fills a temporary directory once, and the file names expected in vorschlaege_data
 * are the ones made there, so a change to one has to be matched in the other. vorschlaege then
 * starts a fresh bash in that directory for each row, hands it the words as arguments and reads
 * the candidates from its output, one per line.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// tlm-katalog's bash completion as built, run by bash alone the way bash runs it on Tab:
// COMP_WORDS and COMP_CWORD set, the function called, COMPREPLY read.
class TstVervollstaendigung : public QObject {
    Q_OBJECT

    QTemporaryDir m_ordner;

private slots:
    void initTestCase()
    {
        QVERIFY(m_ordner.isValid());
        // Extensions in both cases, a name with a leading dash that could pass for an option, and
        // d.txt, which is neither a catalogue nor a CSV file by its name.
        for (const char *name : {"a.tmd", "B.TMD", "-x.tmd", "c.csv", "E.CSV", "d.txt"}) {
            QFile datei(m_ordner.filePath(QString::fromLatin1(name)));
            QVERIFY(datei.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(m_ordner.path()).mkdir(QStringLiteral("ordner")));
    }

    void vorschlaege_data()
    {
        QTest::addColumn<QStringList>("woerter"); // after the program's name; the last is completed
        QTest::addColumn<QStringList>("erwartet");
        const QStringList kataloge{"-x.tmd", "B.TMD", "a.tmd", "ordner"};
        // clang-format off
        QTest::newRow("commands") << QStringList{""} << QStringList{"bericht", "export", "import", "liste", "pruefen", "reparieren", "verdichten"};
        QTest::newRow("a command begun") << QStringList{"ver"} << QStringList{"verdichten"};
        QTest::newRow("options before the command") << QStringList{"--"} << QStringList{"--help", "--version"};
        QTest::newRow("a command's options") << QStringList{"export", "a.tmd", "--"}
                                             << QStringList{"--ausgabe", "--format", "--help", "--mit-geloeschten", "--roh"};
        QTest::newRow("an option begun") << QStringList{"liste", "--s"} << QStringList{"--suche"};
        QTest::newRow("another command's option") << QStringList{"pruefen", "--s"} << QStringList{};
        QTest::newRow("--format values") << QStringList{"export", "--format", ""} << QStringList{"csv", "json", "xlsx"};
        // Bash by default splits words at =, so --format=j reaches the function as the three words
        // --format, = and j.
        QTest::newRow("--format=") << QStringList{"export", "--format", "="} << QStringList{"csv", "json", "xlsx"};
        QTest::newRow("--format=j") << QStringList{"export", "a.tmd", "--format", "=", "j"} << QStringList{"json"};
        QTest::newRow("DATEI") << QStringList{"export", ""} << kataloge;
        // json belongs to --format and does not count as an operand, so the empty word is still
        // the first one, DATEI.
        QTest::newRow("DATEI after an option's value") << QStringList{"export", "--format", "json", ""} << kataloge;
        QTest::newRow("QUELLE") << QStringList{"import", "a.tmd", ""} << QStringList{"E.CSV", "c.csv", "ordner"};
        QTest::newRow("--ausgabe ZIEL") << QStringList{"export", "a.tmd", "--ausgabe", ""}
                                        << QStringList{"-x.tmd", "B.TMD", "E.CSV", "a.tmd", "c.csv", "d.txt", "ordner"};
        QTest::newRow("nothing after the last operand") << QStringList{"pruefen", "a.tmd", ""} << QStringList{};
        QTest::newRow("a search text") << QStringList{"liste", "a.tmd", "--suche", ""} << QStringList{};
        // An option's value is taken as it stands, and after "--" every word is an operand.
        QTest::newRow("a value like an option") << QStringList{"liste", "--suche", "--roh", ""} << kataloge;
        QTest::newRow("an operand after --") << QStringList{"pruefen", "--", "-"} << QStringList{"-x.tmd"};
        QTest::newRow("an unknown command") << QStringList{"kopieren", ""} << QStringList{};
        // clang-format on
    }

    void vorschlaege()
    {
        QFETCH(QStringList, woerter);
        QFETCH(QStringList, erwartet);
        QProcess bash;
        bash.setWorkingDirectory(m_ordner.path());
        // After the -c script, bash becomes $0, the completion file $1, the program's name $2, and
        // the row's words follow. For liste --s that makes $# 4 and COMP_CWORD 2, the index of --s
        // in COMP_WORDS. Passed as arguments, the words need no quoting.
        bash.start(QStringLiteral("bash"),
                   QStringList{"--norc", "--noprofile", "-c",
                               "source \"$1\" && COMP_WORDS=(\"${@:2}\") && COMP_CWORD=$(($# - 2)) && _tlm_katalog "
                               "&& printf '%s\\n' \"${COMPREPLY[@]}\"",
                               "bash", QStringLiteral(VERVOLLSTAENDIGUNG), "tlm-katalog"}
                       + woerter);
        QVERIFY(bash.waitForFinished(-1));
        QCOMPARE(bash.readAllStandardError(), QByteArray());
        QCOMPARE(bash.exitCode(), 0);
        // With no candidates printf still prints one empty line; skipping empty parts turns it
        // into the empty list those rows expect.
        QStringList vorschlaege
            = QString::fromUtf8(bash.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The order of the candidates is not tested, but one offered twice still fails.
        vorschlaege.sort();
        erwartet.sort();
        QCOMPARE(vorschlaege, erwartet);
    }
};

QTEST_GUILESS_MAIN(TstVervollstaendigung)
#include "tst_vervollstaendigung.moc"
