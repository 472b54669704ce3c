#include "Fensterzugriff.h"
#include "InjektionsDateisystem.h"
#include "Katalogbau.h"
#include "StoreTestHilfe.h"
#include "TestDialoge.h"

#include "store/Fehler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using Op = InjektionsDateisystem::Op;

namespace {

// Every command of the main window that touches a file.
enum class Befehl {
    DateiNeu, DateiNeuVorhanden, OeffnenVorhanden, OeffnenNeu, SatzZeigen, BaumProgramm, BaumNachLeererSuche,
    KategorieWaehlen, Suche, SatzNeu, SatzSpeichern, SatzLoeschen, Verdichten, KopierenNeu, KopierenVorhanden,
    DateiLoeschen
};

// The folder as "name size hash" lines: equal lists mean the same files with the same bytes.
QStringList abbild(const QString &ordner)
{
    QStringList zeilen;
    for (const QString &name : StoreTest::ordnerInhalt(ordner)) {
        const QByteArray inhalt = StoreTest::leseDatei(ordner + QLatin1Char('/') + name);
        zeilen << QStringLiteral("%1 %2 %3").arg(name).arg(inhalt.size()).arg(
            QString::fromLatin1(QCryptographicHash::hash(inhalt, QCryptographicHash::Sha1).toHex().left(12)));
    }
    return zeilen;
}

// What one run of a command left behind.
struct Ergebnis {
    QStringList ordner;
    QString dateiName;
    QStringList stopps;
    QStringList meldungen;
    QList<Op> protokoll;
};

} // namespace

Q_DECLARE_METATYPE(Befehl)

// Runs each file command with each of its file operations failing in turn, one failure per run,
// and checks what the user is told and what is left in the folder. A command that fails must
// leave the files as they were, or exactly as far as its writes had completed: a record write
// counts from the moment the write returned (a later flush or close failing does not take the
// record back), a replacement of a whole file from its rename, a delete from the unlink, a new
// catalogue from the moment it was created and opened. Making a rename or delete durable in its
// folder is the one operation whose failure is not reported: the change has happened.
class TestFehlerinjektion : public QObject {
    Q_OBJECT

    TestDialoge m_dialoge;
    TestShell m_shell;
    std::unique_ptr<QTemporaryDir> m_ordner;
    std::unique_ptr<TTLM_Formular> m_fenster;
    int m_fehlerstellen = 0;

    QString pfad(const char *name) const { return m_ordner->filePath(QString::fromLatin1(name)); }

    // The catalogue with a marked record between live ones, and a second catalogue.
    void ausgangslage()
    {
        for (const QString &name : StoreTest::ordnerInhalt(m_ordner->path()))
            QFile::remove(m_ordner->filePath(name));
        katalogSchreiben(pfad("k.tmd"), {{"Tools", "Alpha", "erste"}, {"Spiele", "Beta"}, {"~L~", "Weg"},
                                         {"Tools", "Gamma", "dritte"}});
        katalogSchreiben(pfad("andere.tmd"), {{"Spiele", "Schach"}});
        m_dialoge = TestDialoge();
        TTLM_Formular &f = *m_fenster;
        f.DateiName = pfad("k.tmd");
        f.AnzeigeAufbauen(QStringLiteral("Alles"), false);
    }

    void zeileWaehlen(int zeile)
    {
        QListView *liste = m_fenster->ui->ListBoxProgrammName;
        liste->selectionModel()->setCurrentIndex(liste->model()->index(zeile, 0), QItemSelectionModel::ClearAndSelect);
    }

    void baumknotenWaehlen(const QString &kategorie, const QString &programm)
    {
        QTreeView *baum = m_fenster->ui->Baum;
        const QAbstractItemModel *m = baum->model();
        for (int k = 0; k < m->rowCount(); ++k) {
            const QModelIndex kat = m->index(k, 0);
            for (int p = 0; kat.data().toString() == kategorie && p < m->rowCount(kat); ++p)
                if (m->index(p, 0, kat).data().toString() == programm)
                    baum->selectionModel()->setCurrentIndex(m->index(p, 0, kat), QItemSelectionModel::ClearAndSelect);
        }
    }

    // Everything a command needs before it runs; may itself touch files.
    void vorbereiten(Befehl befehl)
    {
        TTLM_Formular &f = *m_fenster;
        using A = Dialoge::Antwort;
        switch (befehl) {
        case Befehl::DateiNeu:
        case Befehl::OeffnenNeu: m_dialoge.dateien = {pfad("neu.tmd")}; break;
        case Befehl::DateiNeuVorhanden:
        case Befehl::OeffnenVorhanden: m_dialoge.dateien = {pfad("andere.tmd")}; break;
        case Befehl::KopierenNeu: m_dialoge.dateien = {pfad("kopie.tmd")}; break;
        case Befehl::KopierenVorhanden: m_dialoge.dateien = {pfad("andere.tmd")}; break;
        case Befehl::BaumProgramm: baumknotenWaehlen(QStringLiteral("Tools"), QStringLiteral("Gamma")); break;
        case Befehl::BaumNachLeererSuche: f.AnzeigeAufbauen(QStringLiteral("nirgends"), true); break;
        case Befehl::Suche:
            f.ui->EditSuchText->clear(); // a change enables the button
            f.ui->EditSuchText->setText(QStringLiteral("ETA"));
            break;
        case Befehl::SatzNeu:
            f.ui->Kategorie->setText(QStringLiteral("Spiele"));
            f.ui->ProgrammName->setText(QStringLiteral("Delta"));
            break;
        case Befehl::SatzSpeichern:
            zeileWaehlen(0);
            f.ui->Beschreibung->setPlainText(QStringLiteral("geändert"));
            break;
        case Befehl::SatzLoeschen: zeileWaehlen(2); break;
        default: break;
        }
        m_dialoge.antworten = {A::Ja};
    }

    void ausfuehren(Befehl befehl)
    {
        Ui::TTLM_Formular &ui = *m_fenster->ui;
        switch (befehl) {
        case Befehl::DateiNeu:
        case Befehl::DateiNeuVorhanden: ui.Neu->trigger(); break;
        case Befehl::OeffnenVorhanden:
        case Befehl::OeffnenNeu: ui.Oeffnen->trigger(); break;
        case Befehl::SatzZeigen: zeileWaehlen(1); break;
        case Befehl::BaumProgramm:
        case Befehl::BaumNachLeererSuche: QTest::keyClick(ui.Baum, Qt::Key_Return); break;
        case Befehl::KategorieWaehlen: ui.ComboBoxKategorie->activated(ui.ComboBoxKategorie->findText("Tools")); break;
        case Befehl::Suche: ui.ButtonSuche->click(); break;
        case Befehl::SatzNeu: ui.Satz_Neu->click(); break;
        case Befehl::SatzSpeichern: ui.Satz_Speichern->click(); break;
        case Befehl::SatzLoeschen: ui.Satz_Loeschen->click(); break;
        case Befehl::Verdichten: ui.Speichern->trigger(); break;
        case Befehl::KopierenNeu:
        case Befehl::KopierenVorhanden: ui.SpeichernUnter->trigger(); break;
        case Befehl::DateiLoeschen: ui.Loeschen->trigger(); break;
        }
    }

    // One run from the same start, with the k-th file operation failing (k 0: none fails).
    Ergebnis lauf(Befehl befehl, int k, int fehler)
    {
        ausgangslage();
        vorbereiten(befehl);
        m_dialoge.meldungen.clear();
        Ergebnis e;
        {
            InjektionsDateisystem fs;
            fs.scheitereBei(k, fehler);
            ausfuehren(befehl);
            e.protokoll = fs.protokoll();
        }
        e.ordner = abbild(m_ordner->path());
        e.dateiName = m_fenster->DateiName;
        e.stopps = m_dialoge.stopps;
        for (const TestDialoge::Gezeigt &g : m_dialoge.meldungen)
            e.meldungen << g.text;
        return e;
    }

    // The command after a failure works on the same file: rebuild and show a record.
    void naechsterBefehlGeht()
    {
        TTLM_Formular &f = *m_fenster;
        if (!QFile::exists(f.DateiName))
            return; // deleted on purpose
        m_dialoge.stopps.clear();
        try {
            f.AnzeigeAufbauen(QStringLiteral("Alles"), false);
        } catch (const Fehler &e) {
            QFAIL(qPrintable(QStringLiteral("rebuild after the failure: ") + e.text()));
        }
        if (f.AnzahlSaetze == 0)
            return; // a new, empty catalogue
        zeileWaehlen(0);
        QCOMPARE(m_dialoge.stopps, QStringList());
        QCOMPARE(f.statusText(0), QStringLiteral(" Satz angezeigt"));
    }

private slots:
    void initTestCase()
    {
        m_ordner = std::make_unique<QTemporaryDir>();
        QVERIFY(m_ordner->isValid());
        m_fenster = std::make_unique<TTLM_Formular>(m_dialoge, m_shell);
        m_fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fenster.get()));
    }

    void cleanupTestCase()
    {
        qInfo("fault points injected: %d", m_fehlerstellen);
    }

    void jedeOperationScheitert_data()
    {
        QTest::addColumn<Befehl>("befehl");
        QTest::addColumn<int>("fehler");
        QTest::addColumn<QString>("stopp");     // the stop box's text; empty: the command tells by a message
        QTest::addColumn<QString>("meldung");   // the message of a failed copy or delete
        QTest::addColumn<int>("festpunkt");     // the operation from whose success on the change stands
        QTest::addColumn<int>("festpunktNr");   // which occurrence of it; 0: the command changes no file

        struct Zeile {
            const char *name;
            Befehl befehl;
            Op festpunkt;
            int nr;
            const char *meldung;
        };
        const QString kopieFehlt = QStringLiteral("Datei %1\r konnte nicht gespeichert werden!\r Prüfe Verzeichnis / Datei!");
        const Zeile zeilen[] = {
            {"Datei Neu", Befehl::DateiNeu, Op::Schliessen, 2, nullptr},
            {"Datei Neu, vorhandene Datei", Befehl::DateiNeuVorhanden, Op::Schliessen, 1, nullptr},
            {"Datei Öffnen", Befehl::OeffnenVorhanden, Op::Schliessen, 1, nullptr},
            {"Datei Öffnen, neue Datei", Befehl::OeffnenNeu, Op::Schliessen, 2, nullptr},
            {"Satz anzeigen", Befehl::SatzZeigen, Op::Alle, 0, nullptr},
            {"Baum, Programm", Befehl::BaumProgramm, Op::Alle, 0, nullptr},
            {"Baum nach leerer Suche", Befehl::BaumNachLeererSuche, Op::Alle, 0, nullptr},
            {"Kategorie wählen", Befehl::KategorieWaehlen, Op::Alle, 0, nullptr},
            {"Suche", Befehl::Suche, Op::Alle, 0, nullptr},
            {"Satz Neu", Befehl::SatzNeu, Op::Schreiben, 1, nullptr},
            {"Satz Speichern", Befehl::SatzSpeichern, Op::Schreiben, 1, nullptr},
            {"Satz Loeschen", Befehl::SatzLoeschen, Op::Schreiben, 1, nullptr},
            {"Datei Speichern", Befehl::Verdichten, Op::Umbenennen, 1, nullptr},
            {"Speichern unter, neues Ziel", Befehl::KopierenNeu, Op::Umbenennen, 1, "kopie.tmd"},
            {"Speichern unter, vorhandenes Ziel", Befehl::KopierenVorhanden, Op::Umbenennen, 1, "andere.tmd"},
            {"Datei Löschen", Befehl::DateiLoeschen, Op::Loeschen, 1, "k.tmd"},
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
            for (const auto &art : fehlerarten) {
                QString meldung;
                if (z.meldung) {
                    const QString ziel = m_ordner->filePath(QString::fromLatin1(z.meldung));
                    meldung = z.befehl == Befehl::DateiLoeschen
                                  ? QStringLiteral("Datei %1\r konnte nicht gelöscht werden!").arg(ziel)
                                  : kopieFehlt.arg(ziel);
                }
                QTest::addRow("%s, %s", z.name, art.name)
                    << z.befehl << art.fehler << (z.meldung ? QString() : QString::fromUtf8(art.text)) << meldung
                    << int(z.festpunkt) << z.nr;
            }
        }
    }

    void jedeOperationScheitert()
    {
        QFETCH(Befehl, befehl);
        QFETCH(int, fehler);
        QFETCH(QString, stopp);
        QFETCH(QString, meldung);
        QFETCH(int, festpunkt);
        QFETCH(int, festpunktNr);

        const QStringList vorher = [&] { ausgangslage(); return abbild(m_ordner->path()); }();
        const QString dateiNameVorher = pfad("k.tmd");
        const Ergebnis sauber = lauf(befehl, 0, fehler);
        QCOMPARE(sauber.stopps, QStringList());
        if (!meldung.isEmpty())
            QVERIFY(!sauber.meldungen.contains(meldung));

        // The position in the clean run after which the change stands.
        qsizetype fest = -1;
        for (qsizetype i = 0, n = 0; fest < 0 && festpunktNr > 0 && i < sauber.protokoll.size(); ++i)
            if (sauber.protokoll[i] == Op(festpunkt) && ++n == festpunktNr)
                fest = i + 1;
        QVERIFY2(festpunktNr == 0 || fest > 0, "the clean run has no such operation");

        const int deskriptoren = StoreTest::offeneDeskriptoren();
        for (int k = 1;; ++k) {
            const Ergebnis e = lauf(befehl, k, fehler);
            if (k > e.protokoll.size())
                break;
            ++m_fehlerstellen;
            const Op gescheitert = e.protokoll[k - 1];
            const QString stelle = QStringLiteral("operation %1 (%2)").arg(k).arg(InjektionsDateisystem::name(gescheitert));
            QVERIFY2(e.protokoll.mid(0, k) == sauber.protokoll.mid(0, k), qPrintable(stelle + ": another road"));

            const bool stillschweigend = gescheitert == Op::OrdnerSynchronisieren;
            const bool geaendert = festpunktNr > 0 && k > fest;
            if (stillschweigend) {
                QVERIFY2(e.stopps == sauber.stopps && e.meldungen == sauber.meldungen, qPrintable(stelle));
                QVERIFY2(e.ordner == sauber.ordner, qPrintable(stelle));
            } else {
                QVERIFY2(e.stopps == (stopp.isEmpty() ? QStringList() : QStringList{stopp}),
                         qPrintable(stelle + ": " + e.stopps.join(QLatin1Char('|'))));
                if (!meldung.isEmpty())
                    QVERIFY2(!e.meldungen.isEmpty() && e.meldungen.last() == meldung,
                             qPrintable(stelle + ": " + e.meldungen.join(QLatin1Char('|'))));
                QVERIFY2(e.ordner == (geaendert ? sauber.ordner : vorher),
                         qPrintable(stelle + ": " + e.ordner.join(QLatin1Char('|'))));
                QCOMPARE(e.dateiName, geaendert ? sauber.dateiName : dateiNameVorher);
            }
            QCOMPARE(m_fenster->ui->ListBoxProgrammName->selectionMode(), QAbstractItemView::SingleSelection);
            QCOMPARE(StoreTest::offeneDeskriptoren(), deskriptoren);
            naechsterBefehlGeht();
            if (QTest::currentTestFailed()) {
                qWarning("after %s", qPrintable(stelle));
                return;
            }
        }
    }
};

QTEST_MAIN(TestFehlerinjektion)
#include "tst_fehlerinjektion.moc"
