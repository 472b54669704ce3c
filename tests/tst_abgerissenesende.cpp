#include "Befehlslauf.h"
#include "Fensterzugriff.h"
#include "Katalogbau.h"
#include "Rohdaten.h"
#include "TestDialoge.h"

#include <QTemporaryDir>
#include <QTest>

// A catalogue with a torn end (whole records, then fewer bytes than a record) in the window: the
// whole records are the view and every command works on them; the user is told of the fragment
// once, and only an append made knowing of it writes over it.
class TstAbgerissenesEnde : public QObject {
    Q_OBJECT

    QTemporaryDir m_ordner;
    TestDialoge m_dialoge;
    TestShell m_shell;

    static inline const QString Meldung = QStringLiteral("Versuch hinter dem Dateiende zu lesen.");

    QString pfad(const char *name = "k.tmd") const { return m_ordner.filePath(QString::fromLatin1(name)); }

    // Three records in two categories, written out byte by byte.
    static QByteArray ganze()
    {
        return satzVonHand({"Tools", "Editor", "erste"}) + satzVonHand({"Spiele", "Schach"})
               + satzVonHand({"Tools", "Zip"});
    }
    // The beginning of a record, as a write cut off leaves it.
    static QByteArray fragment(int bytes) { return satzVonHand({"Tools", "Abgerissen", "weg"}).left(bytes); }

    std::unique_ptr<TTLM_Formular> oeffnen(const QByteArray &inhalt)
    {
        QFile datei(pfad());
        if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate) || datei.write(inhalt) != inhalt.size())
            qFatal("cannot write the fixture");
        datei.close();
        m_dialoge = TestDialoge();
        return fensterAufKatalog(m_dialoge, m_shell, pfad());
    }

    QString dateizeile(const char *zaehler) const
    {
        return QStringLiteral(" Datei: ") + pfad() + QString::fromUtf8(zaehler);
    }

private slots:
    void oeffnen_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("zaehler");
        QTest::newRow("1 Byte") << 1 << " [Sätze:3, Kategorien:2, Rest: 1 Byte]";
        QTest::newRow("100 Bytes") << 100 << " [Sätze:3, Kategorien:2, Rest: 100 Bytes]";
        QTest::newRow("422 Bytes") << 422 << " [Sätze:3, Kategorien:2, Rest: 422 Bytes]";
    }

    // The whole records are shown as in a file without the fragment; the box comes once, not again
    // with each rebuild of the same file.
    void oeffnen()
    {
        QFETCH(int, bytes);
        QFETCH(QString, zaehler);
        auto f = oeffnen(ganze() + fragment(bytes));
        QCOMPARE(m_dialoge.stopps, QStringList{Meldung});
        QCOMPARE(listenEintraege(*f), (QStringList{"Editor~~~0", "Schach~~~1", "Zip~~~2"}));
        QCOMPARE(auswahlPunkte(*f), (QStringList{"Alles", "Spiele", "Tools"}));
        QCOMPARE(baumText(*f), QStringLiteral("Spiele(Schach) Tools(Editor,Zip)"));
        QCOMPARE(f->anzahlSaetze(), std::size_t(3));
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Datei geöffnet"));
        QCOMPARE(f->statusTextVon(1), QStringLiteral(" Datei: ") + pfad() + zaehler);

        kategorieWaehlen(*f, QStringLiteral("Tools"));
        QCOMPARE(listenEintraege(*f), (QStringList{"Editor~~~0", "Zip~~~2"}));
        suchenNach(*f, QStringLiteral("Schach"));
        QCOMPARE(listenEintraege(*f), QStringList{"Schach~~~1"});
        zeileKlicken(*f, 0);
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Satz angezeigt"));
        QCOMPARE(m_dialoge.stopps, QStringList{Meldung});

        // Opened again, the catalogue tells again.
        f->katalogOeffnen(pfad());
        QCOMPARE(m_dialoge.stopps, (QStringList{Meldung, Meldung}));
        QCOMPARE(dateiInhalt(pfad()), ganze() + fragment(bytes));
    }

    // "Neu" appends where the original design does, right after the last whole record: over the
    // fragment the user was told of.
    void neuUeberDenRest()
    {
        auto f = oeffnen(ganze() + fragment(100));
        Befehlslauf b(*f, m_dialoge);
        b.vorbereiten(Befehl::SatzNeu);
        b.ausfuehren(Befehl::SatzNeu);
        const QByteArray danach = dateiInhalt(pfad());
        QCOMPARE(danach.size(), 4 * 423);
        QCOMPARE(danach.left(3 * 423), ganze());
        QCOMPARE(danach.mid(3 * 423, 62), feldVonHand("Spiele", 30) + feldVonHand("Delta", 30));
        QCOMPARE(m_dialoge.stopps, QStringList{Meldung});
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Satz angezeigt"));
        QCOMPARE(f->statusTextVon(1), dateizeile(" [Sätze:4, Kategorien:2]"));
        QCOMPARE(listenEintraege(*f), (QStringList{"Delta~~~3", "Editor~~~0", "Schach~~~1", "Zip~~~2"}));
    }

    void fremderRest_data()
    {
        QTest::addColumn<QByteArray>("vorher");  // what the view was read from
        QTest::addColumn<QByteArray>("nachher"); // what another program left before "Neu"
        QTest::newRow("a fragment came") << ganze() << ganze() + fragment(100);
        QTest::newRow("the fragment changed") << ganze() + fragment(100) << ganze() + fragment(99) + "X";
        QTest::newRow("records and a fragment came")
            << ganze() + fragment(100) << ganze() + satzVonHand({"Neu", "Fremd"}) + fragment(5);
    }

    // A fragment the user was not shown stays untouched: the append is refused as a change
    // elsewhere, the view rebuilt (telling of the fragment), the typed record kept; the second
    // "Neu" then writes over the fragment knowingly.
    void fremderRest()
    {
        QFETCH(QByteArray, vorher);
        QFETCH(QByteArray, nachher);
        auto f = oeffnen(vorher);
        Befehlslauf b(*f, m_dialoge);
        b.vorbereiten(Befehl::SatzNeu);
        QVERIFY(schreibeNach(nachher));
        m_dialoge.stopps.clear();
        b.ausfuehren(Befehl::SatzNeu);
        QCOMPARE(dateiInhalt(pfad()), nachher);
        QCOMPARE(m_dialoge.stopps, QStringList{Meldung});
        QVERIFY(!m_dialoge.meldungen.isEmpty());
        QVERIFY(m_dialoge.meldungen.last().text.contains(QStringLiteral("Der Satz wurde nicht gespeichert.")));
        QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), QStringLiteral("Delta"));

        b.ausfuehren(Befehl::SatzNeu);
        const qsizetype ganz = nachher.size() / 423 * 423;
        QCOMPARE(dateiInhalt(pfad()).left(ganz), nachher.left(ganz));
        QCOMPARE(dateiInhalt(pfad()).size(), ganz + 423);
        QCOMPARE(m_dialoge.stopps, QStringList{Meldung});
    }

    // Compaction drops the fragment with the marked records, keeping it in NAME.rest; the box
    // says so before the new file takes the catalogue's place.
    void verdichtenEntferntDenRest()
    {
        const QByteArray markiert = satzVonHand({"~L~", "Weg"});
        auto f
            = oeffnen(satzVonHand({"Tools", "Editor"}) + markiert + satzVonHand({"Spiele", "Schach"}) + fragment(37));
        Befehlslauf b(*f, m_dialoge);
        b.vorbereiten(Befehl::Verdichten);
        b.ausfuehren(Befehl::Verdichten);
        QCOMPARE(dateiInhalt(pfad()), satzVonHand({"Tools", "Editor"}) + satzVonHand({"Spiele", "Schach"}));
        QCOMPARE(dateiInhalt(pfad("k.tmd.rest")), fragment(37));
        QVERIFY(!m_dialoge.meldungen.isEmpty());
        QCOMPARE(
            m_dialoge.meldungen.last().text,
            QStringLiteral("Aus Datei %1\r wurden die als gelöscht markierten Datensätze entfernt.\r Der Rest von "
                           "37 Bytes nach dem letzten ganzen Satz wurde ebenfalls entfernt und in %1.rest gesichert.")
                .arg(pfad()));
        QCOMPARE(f->statusTextVon(1), dateizeile(" [Sätze:2, Kategorien:2]"));
        QCOMPARE(m_dialoge.stopps, QStringList{Meldung});
    }

private:
    bool schreibeNach(const QByteArray &inhalt)
    {
        // In place, as another program writes: the same file, its identity kept.
        QFile datei(pfad());
        return datei.open(QIODevice::ReadWrite) && datei.resize(0) && datei.write(inhalt) == inhalt.size();
    }
};

QTEST_MAIN(TstAbgerissenesEnde)
#include "tst_abgerissenesende.moc"
