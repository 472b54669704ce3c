#include "cli/Ausgabe.h"
#include "cli/KatalogPruefung.h"

#include "Rohdaten.h"
#include "StoreTestHilfe.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <unistd.h>

using namespace StoreTest;

// How many imports the kill test ends by SIGKILL; a slow build may ask for fewer.
#ifndef IMPORTABBRUCH_KILLS
#define IMPORTABBRUCH_KILLS 200
#endif

namespace {

// A source of `anzahl` rows and the records it gives, written out by hand; `abgewiesen` adds a
// last row the import refuses.
struct Quelle {
    QString pfad;
    QByteArray saetze;
};

Quelle quelleSchreiben(const QString &pfad, int anzahl, const QByteArray &name, bool abgewiesen = false)
{
    QByteArray csv = "Kategorie;ProgrammName;Beschreibung;Datum\r\n";
    Quelle q{pfad, {}};
    for (int i = 0; i < anzahl; ++i) {
        const QByteArray kategorie = "K" + QByteArray::number(i % 7);
        const QByteArray programm = name + QByteArray::number(i);
        const QByteArray beschreibung = "Zeile " + QByteArray::number(i) + " von " + name;
        csv += kategorie + ';' + programm + ';' + beschreibung + ";01.02.2003\r\n";
        q.saetze += satzVonHand({kategorie, programm, beschreibung, "", "", "", "", "01.02.2003"});
    }
    if (abgewiesen)
        csv += "K;A~~~B;x;01.02.2003\r\n";
    schreibeDatei(pfad, csv);
    return q;
}

// The catalogue before the import: whole records, and for the torn end the beginning of one.
QByteArray alterKatalog(bool rest)
{
    QByteArray alt;
    for (int i = 0; i < 1000; ++i)
        alt += satzVonHand({"Alt", "Alt" + QByteArray::number(i), "", "", "", "", "", "01.01.2000"});
    return rest ? alt + satzVonHand({"Abgerissen", "Rest"}).left(100) : alt;
}

// What the import leaves beside the catalogue when it is killed: its temporary files.
const QRegularExpression TempName(QStringLiteral("^k\\.tmd~?\\.tmp-[A-Za-z0-9]{6}$"));

struct Lauf {
    bool getoetet = false;
    int code = -1;
    QByteArray ausgabe;
};

} // namespace

// An import killed at any point of its progress leaves the catalogue exactly as it was or with
// every new record, never a part; two imports at once keep the records of both, and a refused
// one changes nothing. The helper counts the store's file operations, so that every stop and
// kill falls at a point of the import's own progress, whatever the machine's speed.
class TstImportabbruch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void getoetet();
    void zweiImporte_data();
    void zweiImporte();

private:
    enum class Fall { Fehlt, Vorhanden, MitRest };
    QString pfad(const char *name) const { return m_ordner.filePath(QString::fromLatin1(name)); }
    QString katalog() const { return pfad("k.tmd"); }
    void ausgangslage(Fall fall);
    static Lauf laufen(QStringList argumente, int toetenNachMikrosekunden = -1);
    // Checks what the folder holds after a run; true when the catalogue has the new records.
    bool zustandPruefen(Fall fall, const QByteArray &neu, const QString &wo);

    // Whether the folder holds nothing but the sources, the catalogue and its backup.
    bool aufgeraeumt(const QString &wo);

    QTemporaryDir m_ordner;
    Quelle m_klein;
    Quelle m_gross;
    Quelle m_eins;
};

void TstImportabbruch::initTestCase()
{
    QVERIFY(m_ordner.isValid());
    m_klein = quelleSchreiben(pfad("klein.csv"), 20000, "Klein");
    m_gross = quelleSchreiben(pfad("gross.csv"), 100000, "Gross");
    m_eins = quelleSchreiben(pfad("eins.csv"), 1, "Danach");
}

void TstImportabbruch::ausgangslage(Fall fall)
{
    for (const QString &name : ordnerInhalt(m_ordner.path()))
        if (!name.endsWith(QLatin1String(".csv")))
            QFile::remove(m_ordner.filePath(name));
    if (fall != Fall::Fehlt)
        QVERIFY(schreibeDatei(katalog(), alterKatalog(fall == Fall::MitRest)));
}

// Runs the helper to its end, or kills it the given time after it reported the point asked for.
Lauf TstImportabbruch::laufen(QStringList argumente, int toetenNachMikrosekunden)
{
    QProcess p;
    p.start(QStringLiteral(IMPORTKIND), argumente);
    Lauf lauf;
    if (!p.waitForStarted(-1))
        return lauf;
    if (toetenNachMikrosekunden >= 0) {
        while (!p.canReadLine() && p.state() == QProcess::Running)
            p.waitForReadyRead(-1);
        if (p.canReadLine() && p.readLine() == "jetzt\n") {
            QThread::usleep(static_cast<unsigned long>(toetenNachMikrosekunden));
            p.kill();
        }
    }
    p.waitForFinished(-1);
    lauf.getoetet = p.exitStatus() == QProcess::CrashExit;
    lauf.code = p.exitCode();
    lauf.ausgabe = p.readAllStandardOutput();
    return lauf;
}

bool TstImportabbruch::zustandPruefen(Fall fall, const QByteArray &neu, const QString &wo)
{
    const QByteArray alt = fall == Fall::Fehlt ? QByteArray("<fehlt>") : alterKatalog(fall == Fall::MitRest);
    const QByteArray ganzAlt = fall == Fall::Fehlt ? QByteArray() : alt.left(alt.size() / Satz * Satz);
    const QByteArray jetzt = dateiInhalt(katalog());
    const bool komplett = jetzt == ganzAlt + neu;
    [&] { QVERIFY2(komplett || jetzt == alt, qPrintable(wo + QStringLiteral(": %1 bytes").arg(jetzt.size()))); }();
    if (komplett) {
        const QTemporaryDir berichtOrdner;
        const QString bericht = berichtOrdner.filePath(QStringLiteral("bericht.txt"));
        Ausgabe aus = Ausgabe::datei(bericht);
        const KatalogPruefung::Ergebnis e = KatalogPruefung::pruefen(katalog(), aus);
        aus.abschliessen();
        const QByteArray befunde = dateiInhalt(bericht);
        [&] {
            QVERIFY2(e.befunde == 0, qPrintable(wo + QLatin1String(": ") + QString::fromUtf8(befunde.left(300))));
        }();
    }
    // A backup is the old file, made only where one stood; anything else is a temporary file of
    // the import, which nothing takes for the catalogue and the next run removes.
    for (const QString &name : ordnerInhalt(m_ordner.path())) {
        if (name.endsWith(QLatin1String(".csv")) || name == QLatin1String("k.tmd"))
            continue;
        if (name == QLatin1String("k.tmd~")) {
            [&] {
                QVERIFY2(fall != Fall::Fehlt, qPrintable(wo + QLatin1String(": a backup of nothing")));
                QVERIFY2(dateiInhalt(katalog() + QLatin1Char('~')) == alt, qPrintable(wo + QLatin1String(": backup")));
            }();
            continue;
        }
        [&] { QVERIFY2(TempName.match(name).hasMatch(), qPrintable(wo + QLatin1String(": left ") + name)); }();
    }
    return komplett;
}

bool TstImportabbruch::aufgeraeumt(const QString &wo)
{
    for (const QString &name : ordnerInhalt(m_ordner.path())) {
        if (name.endsWith(QLatin1String(".csv")) || name == QLatin1String("k.tmd") || name == QLatin1String("k.tmd~"))
            continue;
        [&] { QFAIL(qPrintable(wo + QLatin1String(": the next import left ") + name)); }();
        return false;
    }
    return true;
}

// At least 200 imports of 20,000 or 100,000 rows into a missing catalogue, one of 1,000 records
// and one with a torn end, each ended by SIGKILL: right before a chosen file operation, or a
// random moment after it, inside a write or copy. The first runs end at the very first and the
// very last operations, so that both outcomes are certain to be seen.
void TstImportabbruch::getoetet()
{
    int kills = IMPORTABBRUCH_KILLS;
    if (const QByteArray zahl = qgetenv("TLM_IMPORTABBRUCH_KILLS"); !zahl.isEmpty())
        kills = zahl.toInt();
    const quint32 saat = QRandomGenerator::global()->generate();
    qInfo("seed %u", saat);
    QRandomGenerator zufall(saat);

    // How many file operations an undisturbed import takes, by source and case.
    int operationen[2][3] = {};
    for (int q = 0; q < 2; ++q)
        for (int f = 0; f < 3; ++f) {
            const Quelle &quelle = q == 0 ? m_klein : m_gross;
            ausgangslage(Fall(f));
            const Lauf l = laufen({katalog(), quelle.pfad});
            QCOMPARE(l.code, 0);
            QVERIFY(zustandPruefen(Fall(f), quelle.saetze, QStringLiteral("undisturbed")));
            operationen[q][f] = l.ausgabe.mid(l.ausgabe.lastIndexOf(' ') + 1).trimmed().toInt();
            QVERIFY(operationen[q][f] > 10);
        }

    int getoetet = 0, alt = 0, neu = 0;
    for (int lauf = 0; getoetet < kills; ++lauf) {
        const Fall fall = Fall(lauf % 3);
        const int q = lauf % 20 == 19 ? 1 : 0;
        const Quelle &quelle = q == 0 ? m_klein : m_gross;
        const int n = operationen[q][int(fall)];
        int stelle = 1 + int(zufall.bounded(quint32(n)));
        if (lauf < 6)
            stelle = lauf < 3 ? 1 : n;
        const bool sofort = lauf < 6 || zufall.bounded(2) == 0;
        const int warten = int(zufall.bounded(3000u));
        ausgangslage(fall);
        const Lauf l = sofort ? laufen({katalog(), quelle.pfad, QStringLiteral("tod=%1").arg(stelle)})
                              : laufen({katalog(), quelle.pfad, QStringLiteral("melden=%1").arg(stelle)}, warten);
        const QString wo = QStringLiteral("run %1 (%2 rows, case %3), killed %4 operation %5 of %6")
                               .arg(lauf)
                               .arg(quelle.saetze.size() / Satz)
                               .arg(int(fall))
                               .arg(sofort ? QStringLiteral("before") : QStringLiteral("%1 us after").arg(warten))
                               .arg(stelle)
                               .arg(n);
        if (!l.getoetet)
            QVERIFY2(l.code == 0, qPrintable(wo + QLatin1String(": failed")));
        const bool komplett = zustandPruefen(fall, quelle.saetze, wo);
        if (QTest::currentTestFailed())
            return;
        // The next import into the same catalogue takes away what the killed one left.
        if (l.getoetet) {
            QVERIFY2(laufen({katalog(), m_eins.pfad}).code == 0, qPrintable(wo + QLatin1String(": the next import")));
            if (!aufgeraeumt(wo))
                return;
        }
        if (l.getoetet) {
            ++getoetet;
            ++(komplett ? neu : alt);
        }
    }
    qInfo("%d imports killed: %d left the old catalogue, %d the complete one", getoetet, alt, neu);
    QVERIFY(alt > 0);
    QVERIFY(neu > 0);

    // Temporary files are never taken for the catalogue: the next import removes those of dead
    // commands, whatever they hold, and leaves the one a living command holds locked. A second
    // name of the catalogue that a command killed while making the backup left (which would
    // stop the replacement of a file with two names) goes as well.
    ausgangslage(Fall::Vorhanden);
    QVERIFY(schreibeDatei(pfad("k.tmd.tmp-AbCd12"), "kein Katalog"));
    QVERIFY(schreibeDatei(pfad("k.tmd.tmp-Lebt42"), "in Arbeit"));
    QVERIFY(schreibeDatei(pfad("k.tmd.tmp-kurz"), "anderer Name"));
    QCOMPARE(::link(QFile::encodeName(katalog()).constData(), QFile::encodeName(pfad("k.tmd~.tmp-Halb01")).constData()),
             0);
    {
        const FremdeSperre lebt(pfad("k.tmd.tmp-Lebt42"), FremdeSperre::AndereInstanz);
        QVERIFY(lebt.gesperrt());
        QCOMPARE(laufen({katalog(), m_klein.pfad}).code, 0);
    }
    QVERIFY(!QFile::exists(pfad("k.tmd.tmp-AbCd12")));
    QVERIFY(!QFile::exists(pfad("k.tmd~.tmp-Halb01")));
    QCOMPARE(dateiInhalt(pfad("k.tmd.tmp-Lebt42")), QByteArray("in Arbeit"));
    QCOMPARE(dateiInhalt(pfad("k.tmd.tmp-kurz")), QByteArray("anderer Name"));
    QCOMPARE(dateiInhalt(katalog()), alterKatalog(false) + m_klein.saetze);
}

void TstImportabbruch::zweiImporte_data()
{
    QTest::addColumn<bool>("vorhanden");
    QTest::addColumn<bool>("ersterGueltig");  // the import stopped half-way
    QTest::addColumn<bool>("zweiterGueltig"); // the one that runs meanwhile from start to end
    QTest::addColumn<QString>("halt");        // where the first stops: operation and occurrence

    for (const bool vorhanden : {false, true}) {
        const char *const wo = vorhanden ? "vorhanden" : "fehlt";
        const QString vorDemErsetzen
            = vorhanden ? QStringLiteral("sperren:2") : QStringLiteral("umbenennenOhneErsatz:1");
        const QString mitten = QStringLiteral("schreiben:1");
        QTest::addRow("%s, abgewiesen mitten, gültig ganz", wo) << vorhanden << false << true << mitten;
        QTest::addRow("%s, gültig mitten, abgewiesen ganz", wo) << vorhanden << true << false << mitten;
        QTest::addRow("%s, gültig mitten, gültig ganz", wo) << vorhanden << true << true << mitten;
        QTest::addRow("%s, gültig vor dem Ersetzen, abgewiesen ganz", wo)
            << vorhanden << true << false << vorDemErsetzen;
        QTest::addRow("%s, gültig vor dem Ersetzen, gültig ganz", wo) << vorhanden << true << true << vorDemErsetzen;
    }
}

// The first import stops at a chosen point while the second runs from start to end; then the
// first goes on. Every record of a valid import arrives, once; a refused one changes nothing
// and removes nothing, whichever came first and whether the catalogue was there or not.
void TstImportabbruch::zweiImporte()
{
    QFETCH(bool, vorhanden);
    QFETCH(bool, ersterGueltig);
    QFETCH(bool, zweiterGueltig);
    QFETCH(QString, halt);
    ausgangslage(vorhanden ? Fall::Vorhanden : Fall::Fehlt);
    const Quelle a = quelleSchreiben(pfad("a.csv"), 20000, "A", !ersterGueltig);
    const Quelle b = quelleSchreiben(pfad("b.csv"), 50000, "B", !zweiterGueltig);

    QProcess erster;
    erster.start(QStringLiteral(IMPORTKIND), {katalog(), a.pfad, QStringLiteral("halt=") + halt});
    QVERIFY(erster.waitForStarted(-1));
    while (!erster.canReadLine() && erster.state() == QProcess::Running)
        erster.waitForReadyRead(-1);
    QCOMPARE(erster.readLine(), QByteArray("halt\n"));

    const Lauf zweiter = laufen({katalog(), b.pfad});
    QCOMPARE(zweiter.code, zweiterGueltig ? 0 : 1);
    erster.write("\n");
    QVERIFY(erster.waitForFinished(-1));
    QCOMPARE(erster.exitStatus(), QProcess::NormalExit);
    QCOMPARE(erster.exitCode(), ersterGueltig ? 0 : 1);

    const QByteArray alt = vorhanden ? alterKatalog(false) : QByteArray();
    const QByteArray mitB = alt + (zweiterGueltig ? b.saetze : QByteArray());
    QCOMPARE(dateiInhalt(katalog()), mitB + (ersterGueltig ? a.saetze : QByteArray()));
    QStringList erwartet{QStringLiteral("a.csv"),     QStringLiteral("b.csv"), QStringLiteral("eins.csv"),
                         QStringLiteral("gross.csv"), QStringLiteral("k.tmd"), QStringLiteral("klein.csv")};
    // The backup is the file the last replacement pushed out.
    const bool ersetzt = vorhanden || (ersterGueltig && zweiterGueltig);
    if (ersetzt) {
        erwartet << QStringLiteral("k.tmd~");
        QCOMPARE(dateiInhalt(katalog() + QLatin1Char('~')), ersterGueltig && zweiterGueltig ? mitB : alt);
    }
    erwartet.sort();
    QCOMPARE(ordnerInhalt(m_ordner.path()), erwartet);
}

QTEST_GUILESS_MAIN(TstImportabbruch)
#include "tst_importabbruch.moc"
