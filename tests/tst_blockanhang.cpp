#include "store/Blockschreiber.h"
#include "store/DateiFehler.h"
#include "store/KatalogDatei.h"

#include "InjektionsDateisystem.h"
#include "StoreTestHilfe.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace StoreTest;

// Appending many records at once, as an import does: all of them or none.
class TstBlockanhang : public QObject {
    Q_OBJECT

private slots:
    void init();
    void alleAngehaengt_data();
    void alleAngehaengt();
    void jederFehlerLaesstDieDatei_data();
    void jederFehlerLaesstDieDatei();
    void sicherungBeimSchreiben_data();
    void sicherungBeimSchreiben();

private:
    QString pfad() const { return m_ordner->filePath(QStringLiteral("k.tmd")); }

    std::unique_ptr<QTemporaryDir> m_ordner;
};

namespace {

// Records of several write blocks, each written out by hand.
QByteArray neueBytes(int anzahl)
{
    QByteArray roh;
    for (int i = 0; i < anzahl; ++i)
        roh += rohSatz("Neu" + QByteArray::number(i % 7), "Import" + QByteArray::number(i), char('A' + i % 20));
    return roh;
}

std::vector<TSatz> saetzeAus(const QByteArray &roh)
{
    std::vector<TSatz> saetze(std::size_t(roh.size() / Satz));
    if (!saetze.empty())
        std::memcpy(saetze.data(), roh.constData(), saetze.size() * Satz);
    return saetze;
}

} // namespace

void TstBlockanhang::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
}

void TstBlockanhang::alleAngehaengt_data()
{
    QTest::addColumn<QByteArray>("vorher");
    QTest::addColumn<int>("anzahl");

    QTest::newRow("leere Datei, drei Blöcke") << QByteArray() << 1500;
    QTest::newRow("zwei Sätze, ein Satz") << rohSaetze(2) << 1;
    QTest::newRow("zwei Sätze und Rest") << rohSaetze(2) + rest(100) << 700;
    QTest::newRow("keine neuen Sätze") << rohSaetze(2) + rest(100) << 0;
}

// The records go where a single append would put the next: after the last whole record.
void TstBlockanhang::alleAngehaengt()
{
    QFETCH(QByteArray, vorher);
    QFETCH(int, anzahl);
    QVERIFY(schreibeDatei(pfad(), vorher));
    const QByteArray neu = neueBytes(anzahl);

    QCOMPARE(KatalogDatei::anhaengen(pfad(), saetzeAus(neu)), std::uint64_t(vorher.size() / Satz));
    const QByteArray erwartet = anzahl == 0 ? vorher : vorher.left(vorher.size() / Satz * Satz) + neu;
    QCOMPARE(dateiInhalt(pfad()), erwartet);
}

void TstBlockanhang::jederFehlerLaesstDieDatei_data()
{
    QTest::addColumn<QByteArray>("vorher");
    QTest::addColumn<int>("fehler");
    QTest::addColumn<int>("hoechstens");

    const QByteArray zwei = rohSaetze(2);
    const QByteArray mitRest = zwei + rest(100);
    QTest::newRow("E/A-Fehler") << zwei << EIO << 0;
    QTest::newRow("Platte voll") << zwei << ENOSPC << 0;
    QTest::newRow("Rest am Ende, E/A-Fehler") << mitRest << EIO << 0;
    QTest::newRow("Rest am Ende, halbe Schreibvorgänge") << mitRest << EIO << 100000;
    QTest::newRow("leere Datei, Platte voll") << QByteArray() << ENOSPC << 0;
}

// Every file operation of the append fails in turn: each failure is reported and leaves the
// file byte for byte as it was; a run that reports none has appended every record.
void TstBlockanhang::jederFehlerLaesstDieDatei()
{
    QFETCH(QByteArray, vorher);
    QFETCH(int, fehler);
    QFETCH(int, hoechstens);
    const QByteArray neu = neueBytes(1500); // three blocks
    const std::vector<TSatz> saetze = saetzeAus(neu);
    const QByteArray danach = vorher.left(vorher.size() / Satz * Satz) + neu;

    QList<PruefDateisystem::Op> gemeldet;
    for (int k = 1;; ++k) {
        QVERIFY(schreibeDatei(pfad(), vorher));
        const int deskriptoren = offeneDeskriptoren();
        bool erreicht = false;
        bool fehlschlag = false;
        PruefDateisystem::Op op = PruefDateisystem::Keine;
        {
            InjektionsDateisystem fs;
            if (hoechstens > 0)
                fs.schreibenHoechstens(std::size_t(hoechstens));
            fs.scheitereBei(k, fehler);
            try {
                (void)KatalogDatei::anhaengen(pfad(), saetze);
            } catch (const DateiFehler &) {
                fehlschlag = true;
            }
            erreicht = fs.erreicht();
            if (erreicht)
                op = fs.gescheitert();
        }
        QCOMPARE(offeneDeskriptoren(), deskriptoren);
        if (!erreicht) {
            QVERIFY(!fehlschlag);
            QCOMPARE(dateiInhalt(pfad()), danach);
            break;
        }
        const QString wo = QStringLiteral("operation %1 (%2)").arg(k).arg(PruefDateisystem::name(op));
        if (fehlschlag)
            gemeldet << op;
        QVERIFY2(dateiInhalt(pfad()) == (fehlschlag ? vorher : danach), qPrintable(wo));
        QCOMPARE(ordnerInhalt(m_ordner->path()), QStringList{QStringLiteral("k.tmd")});
    }
    // A write part-way and the flush are among the failures reported.
    QVERIFY(gemeldet.contains(PruefDateisystem::Schreiben));
    QVERIFY(gemeldet.contains(PruefDateisystem::Synchronisieren));
}

void TstBlockanhang::sicherungBeimSchreiben_data()
{
    QTest::addColumn<int>("schritt"); // records between flushes
    QTest::addColumn<int>("fehler");  // of the first flush; 0 for none

    QTest::newRow("gelingt") << 3 << 0;
    QTest::newRow("E/A-Fehler, früh") << 3 << EIO;
    QTest::newRow("kein Platz, nach dem letzten Block") << 40 << ENOSPC;
}

// Blocks written with a flush every few of them: the flushes run while writing goes on, every
// byte reaches the file, and a flush that fails is reported by the end, however late it comes.
void TstBlockanhang::sicherungBeimSchreiben()
{
    QFETCH(int, schritt);
    QFETCH(int, fehler);
    const QByteArray neu = neueBytes(40);
    const int fd = ::open(QFile::encodeName(pfad()).constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    int rc = 0;
    QList<PruefDateisystem::Op> protokoll;
    {
        InjektionsDateisystem fs;
        fs.scheitereBei(fehler ? 1 : 0, fehler, PruefDateisystem::Synchronisieren);
        {
            Blockschreiber schreiber(fd, 0, std::int64_t(schritt) * Satz);
            for (int i = 0; i < 40 && rc == 0; i += 2) {
                rc = schreiber.warten();
                if (rc == 0)
                    schreiber.schreiben(neu.constData() + i * Satz, 2 * Satz);
            }
            if (rc == 0)
                rc = schreiber.abschliessen();
        }
        protokoll = fs.protokoll();
    }
    ::close(fd);
    QCOMPARE(rc, -fehler);
    QVERIFY(protokoll.contains(PruefDateisystem::Synchronisieren));
    if (fehler == 0)
        QCOMPARE(dateiInhalt(pfad()), neu);
}

QTEST_GUILESS_MAIN(TstBlockanhang)
#include "tst_blockanhang.moc"
