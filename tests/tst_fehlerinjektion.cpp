#include "Befehlslauf.h"
#include "EigenesHeim.h"
#include "Fensterelement.h"
#include "InjektionsDateisystem.h"
#include "Katalogbau.h"
#include "Ordnerabbild.h"
#include "StoreTestHilfe.h"
#include "TestDialoge.h"

#include "store/Fehler.h"
#include "store/Restabtrennung.h"

#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using Op = InjektionsDateisystem::Op;

namespace {

// What one run of a command left behind.
struct Ergebnis {
    QStringList ordner;
    QString dateiName;
    QStringList stopps;
    QStringList meldungen;
    QList<Op> protokoll;
};

} // namespace

// Runs each file command with each of its file operations failing in turn, one failure per run,
// and checks what the user is told and what is left in the folder. A command that fails must
// leave the files as they were, or exactly as far as its writes had completed: a record write
// counts from the moment the write returned (a later flush or close failing does not take the
// record back), a replacement of a whole file from its rename, a delete from the unlink, a new
// catalogue from its rename into place. Making a rename or delete durable in its
// folder is the one operation whose failure is not reported: the change has happened.
class TestFehlerinjektion : public QObject {
    Q_OBJECT

    TestDialoge m_dialoge;
    TestShell m_shell;
    std::unique_ptr<QTemporaryDir> m_ordner;
    std::unique_ptr<EigenesHeim> m_heim; // whose trash "Löschen" fills
    std::unique_ptr<TTLM_Formular> m_fenster;
    int m_fehlerstellen = 0;
    int m_stillschweigend = 0; // folder fsyncs, the look for leftovers, a lock's descriptor: by design not reported

    QString pfad(const char *name) const { return m_ordner->filePath(QString::fromLatin1(name)); }

    // The catalogue with a marked record between live ones, and a second catalogue, each with a
    // backup of the same bytes: a command that fails once it made the backup leaves the folder
    // as it was.
    void ausgangslage()
    {
        for (const QString &name : StoreTest::ordnerInhalt(m_ordner->path()))
            QFile::remove(m_ordner->filePath(name));
        katalogSchreiben(
            pfad("k.tmd"),
            {{"Tools", "Alpha", "erste"}, {"Spiele", "Beta"}, {"~L~", "Weg"}, {"Tools", "Gamma", "dritte"}});
        katalogSchreiben(pfad("andere.tmd"), {{"Spiele", "Schach"}});
        QVERIFY(QFile::copy(pfad("k.tmd"), pfad("k.tmd~")));
        QVERIFY(QFile::copy(pfad("andere.tmd"), pfad("andere.tmd~")));
        m_dialoge = TestDialoge();
        TTLM_Formular &f = *m_fenster;
        f.katalogOeffnen(pfad("k.tmd"));
    }

    // The start of every run: the command prepared (for an undo, the step it undoes made).
    Befehlslauf vorbereitet(Befehl befehl, const QString &datei)
    {
        ausgangslage();
        Befehlslauf b(*m_fenster, m_dialoge);
        b.pfad = m_ordner->filePath(datei);
        b.zeile = 2;
        b.programm = QStringLiteral("Gamma");
        b.vorbereiten(befehl);
        return b;
    }

    // One run from the same start, with the k-th file operation failing (k 0: none fails).
    Ergebnis lauf(Befehl befehl, const QString &datei, int k, int fehler, int stueck, bool ohnePapierkorb)
    {
        Befehlslauf b = vorbereitet(befehl, datei);
        m_dialoge.meldungen.clear();
        Ergebnis e;
        {
            InjektionsDateisystem fs;
            fs.scheitereBei(k, fehler);
            if (ohnePapierkorb)
                fs.ohnePapierkorb();
            if (stueck > 0)
                fs.schreibenHoechstens(std::size_t(stueck));
            b.ausfuehren(befehl);
            e.protokoll = fs.protokoll();
        }
        e.ordner = ordnerAbbild(m_ordner->path());
        e.dateiName = m_fenster->dateiName();
        e.stopps = m_dialoge.stopps;
        for (const TestDialoge::Gezeigt &g : m_dialoge.meldungen)
            e.meldungen << g.text;
        return e;
    }

    // The command after a failure works on the same file: rebuild and show a record.
    void naechsterBefehlGeht()
    {
        TTLM_Formular &f = *m_fenster;
        if (!QFile::exists(f.dateiName()))
            return; // deleted on purpose
        m_dialoge.stopps.clear();
        f.katalogOeffnen(f.dateiName());
        QVERIFY2(m_dialoge.stopps.isEmpty(),
                 qPrintable(QStringLiteral("rebuild after the failure: ") + m_dialoge.stopps.value(0)));
        if (f.anzahlSaetze() == 0)
            return; // a new, empty catalogue
        Befehlslauf(f, m_dialoge).zeileWaehlen(0);
        QCOMPARE(m_dialoge.stopps, QStringList());
        QCOMPARE(f.statusTextVon(0), QStringLiteral(" Satz angezeigt"));
    }

private slots:
    void initTestCase()
    {
        m_ordner = std::make_unique<QTemporaryDir>();
        QVERIFY(m_ordner->isValid());
        // The home trash serves a file on the home's file system.
        m_heim = std::make_unique<EigenesHeim>();
        m_fenster = std::make_unique<TTLM_Formular>(m_dialoge, m_shell);
        // The file dialogs are made when first needed, and a new one opens descriptors of its
        // own (its file system watcher) on a thread of its own: made here, before any count of
        // descriptors, they cannot pass for a leak of the command under test.
        m_fenster->dateidialogeAnlegen();
        m_fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fenster.get()));
    }

    void cleanupTestCase()
    {
        qInfo("fault points injected: %d, of them not reported by design: %d", m_fehlerstellen, m_stillschweigend);
    }

    void jedeOperationScheitert_data()
    {
        QTest::addColumn<Befehl>("befehl");
        QTest::addColumn<QString>("datei"); // what the file dialog chooses
        QTest::addColumn<int>("stueck");    // bytes a write transfers at most; 0: all
        QTest::addColumn<int>("fehler");
        QTest::addColumn<QString>("stopp");   // the stop box's text; empty: the command tells by a message
        QTest::addColumn<QString>("meldung"); // the message of a failed copy or delete
        QTest::addColumn<int>("festpunkt");   // the operation from whose success on the change stands
        QTest::addColumn<int>("festpunktNr"); // which occurrence of it; 0: the command changes no file
        QTest::addColumn<bool>("ohnePapierkorb");

        struct Zeile {
            const char *name;
            Befehl befehl;
            const char *datei;
            Op festpunkt;
            int nr;
            const char *meldung; // %1: the path
            int stueck = 0;
            bool ohnePapierkorb = false;
        };
        const char *const kopieFehlt = "Datei %1\r konnte nicht gespeichert werden!\r Prüfe Verzeichnis / Datei!";
        const char *const loeschenFehlt = "Datei %1\r konnte nicht gelöscht werden!";
        const Zeile zeilen[] = {
            {"Datei Neu", Befehl::DateiNeu, "neu.tmd", Op::UmbenennenOhneErsatz, 1, nullptr},
            {"Datei Neu, vorhandene Datei", Befehl::DateiNeuVorhanden, "andere.tmd", Op::Schliessen, 1, nullptr},
            {"Datei Öffnen", Befehl::OeffnenVorhanden, "andere.tmd", Op::Schliessen, 1, nullptr},
            {"Datei Öffnen, neue Datei", Befehl::OeffnenNeu, "neu.tmd", Op::UmbenennenOhneErsatz, 1, nullptr},
            {"Satz anzeigen", Befehl::SatzZeigen, "", Op::Alle, 0, nullptr},
            {"Baum, Programm", Befehl::BaumProgramm, "", Op::Alle, 0, nullptr},
            {"Baum nach leerer Suche", Befehl::BaumNachLeererSuche, "", Op::Alle, 0, nullptr},
            {"Kategorie wählen", Befehl::KategorieWaehlen, "", Op::Alle, 0, nullptr},
            {"Suche", Befehl::Suche, "", Op::Alle, 0, nullptr},
            {"Satz Neu", Befehl::SatzNeu, "", Op::Schreiben, 1, nullptr},
            // A record written in pieces: the append fails after a part of it is in the file.
            {"Satz Neu in Stücken", Befehl::SatzNeu, "", Op::Schreiben, 3, nullptr, 200},
            {"Satz Speichern", Befehl::SatzSpeichern, "", Op::Schreiben, 1, nullptr},
            {"Satz Loeschen", Befehl::SatzLoeschen, "", Op::Schreiben, 1, nullptr},
            // The first rename puts the backup in place, the second the new file.
            {"Datei Speichern", Befehl::Verdichten, "", Op::Umbenennen, 2, nullptr},
            {"Datei Speichern in Stücken", Befehl::Verdichten, "", Op::Umbenennen, 2, nullptr, 1000},
            {"Speichern unter, neues Ziel", Befehl::Kopieren, "kopie.tmd", Op::Umbenennen, 1, kopieFehlt},
            {"Speichern unter, vorhandenes Ziel", Befehl::Kopieren, "andere.tmd", Op::Umbenennen, 2, kopieFehlt},
            {"Datei Löschen", Befehl::DateiLoeschen, "k.tmd", Op::InPapierkorb, 1, loeschenFehlt},
            {"Datei Löschen ohne Papierkorb", Befehl::DateiLoeschen, "k.tmd", Op::Loeschen, 1, loeschenFehlt, 0, true},
            {"Rückgängig: Satz gespeichert", Befehl::Rueckgaengig, "", Op::Schreiben, 1, nullptr},
            {"Wiederholen: Satz gelöscht", Befehl::Wiederholen, "", Op::Schreiben, 1, nullptr},
        };
        const struct {
            const char *name;
            int fehler;
            const char *text;
        } fehlerarten[] = {
            {"EIO", EIO, "E/A-Fehler 5."},
            {"ENOSPC", ENOSPC, "E/A-Fehler 112."},
            {"EACCES", EACCES, "Dateizugriff verweigert."},
        };
        for (const Zeile &z : zeilen) {
            const QString datei = QString::fromLatin1(z.datei);
            for (const auto &art : fehlerarten) {
                const QString meldung
                    = z.meldung ? QString::fromUtf8(z.meldung).arg(m_ordner->filePath(datei)) : QString();
                QTest::addRow("%s, %s", z.name, art.name) << z.befehl << datei << z.stueck << art.fehler
                                                          << (z.meldung ? QString() : QString::fromUtf8(art.text))
                                                          << meldung << int(z.festpunkt) << z.nr << z.ohnePapierkorb;
            }
        }
    }

    void jedeOperationScheitert()
    {
        QFETCH(Befehl, befehl);
        QFETCH(QString, datei);
        QFETCH(int, stueck);
        QFETCH(int, fehler);
        QFETCH(QString, stopp);
        QFETCH(QString, meldung);
        QFETCH(int, festpunkt);
        QFETCH(int, festpunktNr);
        QFETCH(bool, ohnePapierkorb);

        const QStringList vorher = [&] {
            vorbereitet(befehl, datei);
            return ordnerAbbild(m_ordner->path());
        }();
        const QString dateiNameVorher = pfad("k.tmd");
        const Ergebnis sauber = lauf(befehl, datei, 0, fehler, stueck, ohnePapierkorb);
        QCOMPARE(sauber.stopps, QStringList());
        if (!meldung.isEmpty())
            QVERIFY(!sauber.meldungen.contains(meldung));

        // The position in the clean run after which the change stands.
        qsizetype fest = -1;
        for (qsizetype i = 0, n = 0; fest < 0 && festpunktNr > 0 && i < sauber.protokoll.size(); ++i)
            if (sauber.protokoll[i] == Op(festpunkt) && ++n == festpunktNr)
                fest = i + 1;
        QVERIFY2(festpunktNr == 0 || fest > 0, "the clean run has no such operation");
        // The backup's operations, from opening the file again to closing it after the rename
        // that puts the backup in place: a failure among them is told as the backup's.
        qsizetype sicherungVon = sauber.protokoll.indexOf(Op::Verknuepfen);
        qsizetype sicherungBis = -1;
        if (sicherungVon >= 0) {
            sicherungBis
                = sauber.protokoll.indexOf(Op::Schliessen, sauber.protokoll.indexOf(Op::Umbenennen, sicherungVon));
            sicherungVon = sauber.protokoll.lastIndexOf(Op::LesendOeffnen, sicherungVon);
        }
        const QString sicherungsStopp
            = QStringLiteral("Die Sicherungskopie %1~ konnte nicht angelegt werden (%2); die Datei bleibt unverändert.")
                  .arg(befehl == Befehl::Verdichten ? pfad("k.tmd") : m_ordner->filePath(datei),
                       stopp.isEmpty() ? QString() : stopp.chopped(1));

        const int deskriptoren = StoreTest::offeneDeskriptoren();
        for (int k = 1;; ++k) {
            const Ergebnis e = lauf(befehl, datei, k, fehler, stueck, ohnePapierkorb);
            if (k > e.protokoll.size())
                break;
            ++m_fehlerstellen;
            const Op gescheitert = e.protokoll[k - 1];
            const QString stelle
                = QStringLiteral("operation %1 (%2)").arg(k).arg(InjektionsDateisystem::name(gescheitert));
            QVERIFY2(e.protokoll.mid(0, k) == sauber.protokoll.mid(0, k), qPrintable(stelle + ": another road"));

            // A rename that cannot be made durable has happened all the same; leftovers of
            // killed commands that cannot be looked for stay for a later run; a descriptor kept
            // for its lock alone held nothing to lose.
            const bool stillschweigend = gescheitert == Op::OrdnerSynchronisieren || gescheitert == Op::OrdnerLesen
                                         || gescheitert == Op::Loslassen;
            // A move into the trash that fails is a trash that cannot be had: the second
            // question, answered Yes, deletes the file.
            const bool geaendert = festpunktNr > 0 && (k > fest || gescheitert == Op::InPapierkorb);
            const bool imSichern = k - 1 >= sicherungVon && k - 1 <= sicherungBis;
            if (stillschweigend) {
                ++m_stillschweigend;
                QVERIFY2(e.stopps == sauber.stopps && e.meldungen == sauber.meldungen, qPrintable(stelle));
                QVERIFY2(e.ordner == sauber.ordner, qPrintable(stelle));
            } else {
                QVERIFY2(e.stopps
                             == (stopp.isEmpty() ? QStringList() : QStringList{imSichern ? sicherungsStopp : stopp}),
                         qPrintable(stelle + ": " + e.stopps.join(QLatin1Char('|'))));
                // Once the change stands, the command tells of it as the undisturbed run does.
                if (!meldung.isEmpty())
                    QVERIFY2(!e.meldungen.isEmpty()
                                 && e.meldungen.last() == (geaendert ? sauber.meldungen.last() : meldung),
                             qPrintable(stelle + ": " + e.meldungen.join(QLatin1Char('|'))));
                QVERIFY2(e.ordner == (geaendert ? sauber.ordner : vorher),
                         qPrintable(stelle + ": " + e.ordner.join(QLatin1Char('|'))));
                QCOMPARE(e.dateiName, geaendert ? sauber.dateiName : dateiNameVorher);
            }
            QCOMPARE(element<QListView>(*m_fenster, "ListBoxProgrammName")->selectionMode(),
                     QAbstractItemView::SingleSelection);
            QCOMPARE(StoreTest::offeneDeskriptoren(), deskriptoren);
            naechsterBefehlGeht();
            if (QTest::currentTestFailed()) {
                qWarning("after %s", qPrintable(stelle));
                return;
            }
        }
    }

    void reparierenScheitert_data()
    {
        QTest::addColumn<int>("fehler");
        QTest::addColumn<bool>("alteSicherung"); // a NAME.rest of an earlier repair stands there
        const struct {
            const char *name;
            int fehler;
        } fehlerarten[] = {{"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EACCES", EACCES}};
        for (const bool alt : {false, true})
            for (const auto &art : fehlerarten)
                QTest::addRow("%s%s", art.name, alt ? ", older backup" : "") << art.fehler << alt;
    }

    // `tlm-katalog reparieren` with each of its file operations failing in turn: the catalogue
    // stays as it was, its fragment is never lost, and a backup made for the failed run goes
    // again unless it replaced an older one (which nothing can bring back); once the cut is
    // made, the result is the undisturbed run's.
    void reparierenScheitert()
    {
        QFETCH(int, fehler);
        QFETCH(bool, alteSicherung);
        QTemporaryDir ordner;
        QVERIFY(ordner.isValid());
        const QString katalog = ordner.filePath(QStringLiteral("k.tmd"));
        const QString sicherung = katalog + QStringLiteral(".rest");
        const QByteArray ganze = satzVonHand({"Tools", "Alpha"}) + satzVonHand({"Spiele", "Beta"});
        const QByteArray fragment = satzVonHand({"Tools", "Gamma"}).left(100);
        const auto stand = [&](const QByteArray &k, const QByteArray &r) {
            for (const QString &name : StoreTest::ordnerInhalt(ordner.path()))
                QFile::remove(ordner.filePath(name));
            StoreTest::schreibeDatei(katalog, k);
            if (!r.isNull())
                StoreTest::schreibeDatei(sicherung, r);
            return ordnerAbbild(ordner.path());
        };
        const QByteArray alt = alteSicherung ? QByteArray("alt") : QByteArray();
        const QStringList zwischen = stand(ganze + fragment, fragment);
        const QStringList vorher = stand(ganze + fragment, alt);

        QList<Op> protokoll;
        {
            InjektionsDateisystem fs;
            const Restabtrennung::Ergebnis e = Restabtrennung::abtrennen(katalog);
            QCOMPARE(e.bytes, std::size_t(100));
            protokoll = fs.protokoll();
        }
        QCOMPARE(dateiInhalt(katalog), ganze);
        QCOMPARE(dateiInhalt(sicherung), fragment);
        const QStringList sauber = ordnerAbbild(ordner.path());
        const qsizetype fest = protokoll.indexOf(Op::Kuerzen) + 1;
        QVERIFY(fest > 0);

        const int deskriptoren = StoreTest::offeneDeskriptoren();
        for (int k = 1; k <= protokoll.size(); ++k) {
            stand(ganze + fragment, alt);
            bool gescheitert = false;
            Op op = Op::Alle;
            {
                InjektionsDateisystem fs;
                fs.scheitereBei(k, fehler);
                try {
                    (void)Restabtrennung::abtrennen(katalog);
                } catch (const Fehler &) {
                    gescheitert = true;
                }
                QVERIFY(fs.erreicht());
                op = fs.gescheitert();
            }
            ++m_fehlerstellen;
            const QStringList danach = ordnerAbbild(ordner.path());
            const QString stelle = QStringLiteral("operation %1 (%2): %3")
                                       .arg(k)
                                       .arg(InjektionsDateisystem::name(op))
                                       .arg(danach.join(QLatin1Char('|')));
            // A rename that cannot be made durable has happened all the same; leftovers of killed
            // commands that cannot be looked for stay for a later run; a descriptor kept for its
            // lock alone held nothing to lose.
            if (op == Op::OrdnerSynchronisieren || op == Op::OrdnerLesen || op == Op::Loslassen) {
                ++m_stillschweigend;
                QVERIFY2(!gescheitert && danach == sauber, qPrintable(stelle));
            } else {
                QVERIFY2(gescheitert, qPrintable(stelle));
                const bool erlaubt
                    = k > fest ? danach == sauber : danach == vorher || (alteSicherung && danach == zwischen);
                QVERIFY2(erlaubt, qPrintable(stelle));
            }
            QCOMPARE(StoreTest::offeneDeskriptoren(), deskriptoren);
        }
    }
};

QTEST_MAIN(TestFehlerinjektion)
#include "tst_fehlerinjektion.moc"
