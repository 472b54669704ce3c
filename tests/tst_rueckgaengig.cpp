#include "EigenesHeim.h"
#include "Fensterelement.h"
#include "Fensterzugriff.h"
#include "Katalogbau.h"
#include "StoreTestHilfe.h"
#include "TestDialoge.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

// "Rückgängig" and "Wiederholen" on the real window: what the menu says, what each writes, what
// the view and the status line show after it, which keys reach it, and when it refuses.
class TestRueckgaengig : public QObject {
    Q_OBJECT

    QTemporaryDir m_ordner;
    EigenesHeim m_heim; // the home whose trash "Löschen" fills
    TestDialoge m_dialoge;
    TestShell m_shell;

    QString pfad(const char *name = "k.tmd") const { return m_ordner.filePath(QString::fromLatin1(name)); }

    std::unique_ptr<TTLM_Formular> fenster()
    {
        return fensterMitKatalog(m_dialoge, m_shell, pfad(),
                                 {{"Tools", "Editor", "eins"}, {"Spiele", "Schach", "zwei"}});
    }

    static QAction *rueckgaengig(const TTLM_Formular &f) { return element<QAction>(f, "Rueckgaengig"); }
    static QAction *wiederholen(const TTLM_Formular &f) { return element<QAction>(f, "Wiederholen"); }

    // The two menu items as "text/enabled" each.
    static QString menue(const TTLM_Formular &f)
    {
        auto zeile = [](const QAction *a) { return a->text() + (a->isEnabled() ? "/an" : "/aus"); };
        return zeile(rueckgaengig(f)) + QStringLiteral(" | ") + zeile(wiederholen(f));
    }

    // The name the editor shows for the entry (as "name~~~key"); with none, the editor is reset
    // and each field shows its own name.
    static QString gezeigterName(const QString &eintrag)
    {
        return eintrag.isEmpty() ? QStringLiteral("ProgrammName") : eintrag.section(QStringLiteral("~~~"), 0, 0);
    }

    static QString gewaehlterEintrag(const TTLM_Formular &f)
    {
        const int z = gewaehlteZeile(f);
        return z < 0 ? QString() : listenEintraege(f).value(z);
    }

    // A step as the user makes it: "Neu" of Spiele/Delta, "Speichern" of record 1 as "Dame",
    // "Loeschen" of record 1.
    void schrittMachen(TTLM_Formular &f, const QString &schritt)
    {
        if (schritt == QLatin1String("Neu")) {
            element<QLineEdit>(f, "Kategorie")->setText(QStringLiteral("Spiele"));
            element<QLineEdit>(f, "ProgrammName")->setText(QStringLiteral("Delta"));
            QTest::mouseClick(element<QPushButton>(f, "Satz_Neu"), Qt::LeftButton);
        } else {
            eintragZeigen(f, 1);
            if (schritt == QLatin1String("Speichern")) {
                element<QLineEdit>(f, "ProgrammName")->setText(QStringLiteral("Dame"));
                QTest::mouseClick(element<QPushButton>(f, "Satz_Speichern"), Qt::LeftButton);
            } else {
                m_dialoge.antworten = {Dialoge::Antwort::Ja};
                QTest::mouseClick(element<QPushButton>(f, "Satz_Loeschen"), Qt::LeftButton);
            }
        }
    }

    // The view changed in place reads as a window opened on the file now reads it.
    void wieNeuGeoeffnet(const TTLM_Formular &f)
    {
        auto frisch = fensterAufKatalog(m_dialoge, m_shell, f.dateiName(), false);
        QCOMPARE(listenEintraege(f), listenEintraege(*frisch));
        QCOMPARE(auswahlPunkte(f), auswahlPunkte(*frisch));
        QCOMPARE(baumText(f), baumText(*frisch));
        QCOMPARE(f.statusTextVon(1), frisch->statusTextVon(1));
    }

private slots:
    void init() { m_dialoge = TestDialoge(); }

    void schritt_data()
    {
        QTest::addColumn<QString>("schritt");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("nachZurueck"); // the entry selected after the undo, "" none
        QTest::addColumn<QString>("nachVor");     // and after the redo
        QTest::newRow("Neu") << "Neu"
                             << "Satz neu eingefügt"
                             << ""
                             << "Delta~~~2";
        QTest::newRow("Speichern") << "Speichern"
                                   << "Satz gespeichert"
                                   << "Schach~~~1"
                                   << "Dame~~~1";
        QTest::newRow("Loeschen") << "Loeschen"
                                  << "Satz gelöscht"
                                  << "Schach~~~1"
                                  << "";
    }
    // Undo writes the record back as it was (an appended one marked deleted), redo writes the
    // step again; the menu names the step, the view changes in place, the record is shown.
    void schritt()
    {
        QFETCH(QString, schritt);
        QFETCH(QString, name);
        QFETCH(QString, nachZurueck);
        QFETCH(QString, nachVor);
        auto f = fenster();
        QCOMPARE(menue(*f), QStringLiteral("Rückgängig/aus | Wiederholen/aus"));
        const QByteArray vorher = dateiInhalt(f->dateiName());
        schrittMachen(*f, schritt);
        const QByteArray nachher = dateiInhalt(f->dateiName());
        QVERIFY(nachher != vorher);
        QCOMPARE(menue(*f), "Rückgängig: " + name + "/an | Wiederholen/aus");

        rueckgaengig(*f)->trigger();
        QByteArray erwartet = vorher;
        if (schritt == QLatin1String("Neu")) // the appended record stays, marked as "Loeschen" marks
            erwartet += nachher.mid(2 * 423).replace(0, 4, QByteArray("\x03~L~"));
        QCOMPARE(dateiInhalt(f->dateiName()), erwartet);
        QCOMPARE(f->statusTextVon(0), " Rückgängig: " + name);
        QCOMPARE(gewaehlterEintrag(*f), nachZurueck);
        QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), gezeigterName(nachZurueck));
        QCOMPARE(element<QPushButton>(*f, "Satz_Speichern")->isEnabled(), !nachZurueck.isEmpty());
        QCOMPARE(menue(*f), "Rückgängig/aus | Wiederholen: " + name + "/an");
        wieNeuGeoeffnet(*f);

        wiederholen(*f)->trigger();
        QCOMPARE(dateiInhalt(f->dateiName()), nachher);
        QCOMPARE(f->statusTextVon(0), " Wiederholt: " + name);
        QCOMPARE(gewaehlterEintrag(*f), nachVor);
        QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), gezeigterName(nachVor));
        QCOMPARE(menue(*f), "Rückgängig: " + name + "/an | Wiederholen/aus");
        wieNeuGeoeffnet(*f);
        QVERIFY(m_dialoge.stopps.isEmpty());
        QVERIFY(m_dialoge.meldungen.size() <= 1); // only the question of "Loeschen"
    }

    void tasten_data()
    {
        QTest::addColumn<QString>("fokus");
        QTest::addColumn<int>("taste");
        QTest::addColumn<int>("zusatz");
        QTest::addColumn<bool>("katalog"); // the window's step, else the field's own typing
        const int strg = Qt::ControlModifier;
        const int strgUmschalt = Qt::ControlModifier | Qt::ShiftModifier;
        // clang-format off
        QTest::newRow("Ctrl+Z on the list") << "ListBoxProgrammName" << int(Qt::Key_Z) << strg << true;
        QTest::newRow("Ctrl+Z on a button") << "Satz_Neu" << int(Qt::Key_Z) << strg << true;
        QTest::newRow("Ctrl+Y on the list") << "ListBoxProgrammName" << int(Qt::Key_Y) << strg << true;
        QTest::newRow("Ctrl+Shift+Z on the list") << "ListBoxProgrammName" << int(Qt::Key_Z) << strgUmschalt << true;
        QTest::newRow("Ctrl+Z in a field") << "ProgrammName" << int(Qt::Key_Z) << strg << false;
        QTest::newRow("Ctrl+Z in the memo") << "Beschreibung" << int(Qt::Key_Z) << strg << false;
        QTest::newRow("Ctrl+Z in the search field") << "EditSuchText" << int(Qt::Key_Z) << strg << false;
        QTest::newRow("Ctrl+Y in a field") << "Version" << int(Qt::Key_Y) << strg << false;
        QTest::newRow("Ctrl+Shift+Z in the memo") << "Beschreibung" << int(Qt::Key_Z) << strgUmschalt << false;
        // clang-format on
    }
    // Elsewhere the keys undo or redo the catalogue step; in a field they are the field's: its
    // typing is undone and the file is left alone.
    void tasten()
    {
        QFETCH(QString, fokus);
        QFETCH(int, taste);
        QFETCH(int, zusatz);
        QFETCH(bool, katalog);
        const bool vor = taste == Qt::Key_Y || (zusatz & Qt::ShiftModifier);
        auto f = fenster();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        const QByteArray vorher = dateiInhalt(f->dateiName());
        schrittMachen(*f, QStringLiteral("Speichern"));
        const QByteArray gespeichert = dateiInhalt(f->dateiName());
        if (vor)
            rueckgaengig(*f)->trigger();
        const QByteArray davor = dateiInhalt(f->dateiName());

        QWidget *w = element<QWidget>(*f, qPrintable(fokus));
        w->setFocus();
        QTRY_VERIFY(w->hasFocus());
        const char *eigenschaft = qobject_cast<QPlainTextEdit *>(w) ? "plainText" : "text";
        const QString alt = w->property(eigenschaft).toString();
        if (!katalog) {
            QTest::keyClicks(w, QStringLiteral("q"));
            QCOMPARE(w->property(eigenschaft).toString().size(), alt.size() + 1);
        }
        const QString statusDavor = f->statusTextVon(0);
        QTest::keyClick(w, Qt::Key(taste), Qt::KeyboardModifiers(zusatz));

        if (katalog) {
            QCOMPARE(dateiInhalt(f->dateiName()), vor ? gespeichert : vorher);
            QCOMPARE(f->statusTextVon(0), vor ? QStringLiteral(" Wiederholt: Satz gespeichert")
                                              : QStringLiteral(" Rückgängig: Satz gespeichert"));
            return;
        }
        QCOMPARE(dateiInhalt(f->dateiName()), davor);
        QCOMPARE(f->statusTextVon(0), statusDavor);
        if (!vor) // the field's own undo took the typed letter back
            QCOMPARE(w->property(eigenschaft).toString(), alt);
    }

    void verweigert_data()
    {
        QTest::addColumn<QString>("richtung");
        QTest::addColumn<QString>("anderswo"); // what another program does before the key
        QTest::newRow("undo, the record changed") << "Rückgängig"
                                                  << "Satz";
        QTest::newRow("redo, the record changed") << "Wiederholen"
                                                  << "Satz";
        QTest::newRow("undo, the file replaced by a copy") << "Rückgängig"
                                                           << "Kopie";
    }
    // A record changed elsewhere is never overwritten: nothing is written, the user is told, the
    // view is rebuilt and the history is gone.
    void verweigert()
    {
        QFETCH(QString, richtung);
        QFETCH(QString, anderswo);
        auto f = fenster();
        schrittMachen(*f, QStringLiteral("Speichern"));
        schrittMachen(*f, QStringLiteral("Loeschen"));
        const bool vor = richtung == QLatin1String("Wiederholen");
        if (vor)
            rueckgaengig(*f)->trigger();
        if (anderswo == QLatin1String("Satz")) {
            QFile datei(f->dateiName());
            QVERIFY(datei.open(QIODevice::ReadWrite) && datei.seek(423 + 31));
            QVERIFY(datei.write("\x05Remis", 6) == 6);
        } else {
            QVERIFY(StoreTest::schreibeDatei(pfad("kopie"), dateiInhalt(f->dateiName())));
            QVERIFY(std::rename(qPrintable(pfad("kopie")), qPrintable(f->dateiName())) == 0);
        }
        const QByteArray davor = dateiInhalt(f->dateiName());
        m_dialoge.meldungen.clear();

        (vor ? wiederholen(*f) : rueckgaengig(*f))->trigger();

        QCOMPARE(dateiInhalt(f->dateiName()), davor);
        QCOMPARE(m_dialoge.meldungen.size(), 1);
        QCOMPARE(m_dialoge.letzteMeldung(),
                 QStringLiteral("Datei %1\r wurde inzwischen außerhalb dieses Fensters geändert!\r »%2: Satz gelöscht« "
                                "wurde nicht ausgeführt, der Verlauf ist geleert. Die Ansicht wird neu aufgebaut.")
                     .arg(f->dateiName(), richtung));
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Datei anderswo geändert"));
        QCOMPARE(menue(*f), QStringLiteral("Rückgängig/aus | Wiederholen/aus"));
        wieNeuGeoeffnet(*f);
        QVERIFY(m_dialoge.stopps.isEmpty());
    }

    // A compaction is undone from its backup, the record steps before it then again, and redone
    // by compacting once more; each time the file holds exactly the bytes it held.
    void verdichtung()
    {
        auto f = fenster();
        const QByteArray anfang = dateiInhalt(f->dateiName());
        schrittMachen(*f, QStringLiteral("Loeschen"));
        const QByteArray markiert = dateiInhalt(f->dateiName());
        element<QAction>(*f, "Speichern")->trigger();
        const QByteArray verdichtet = dateiInhalt(f->dateiName());
        QCOMPARE(verdichtet, anfang.left(423));
        QCOMPARE(menue(*f), QStringLiteral("Rückgängig: Datei verdichtet/an | Wiederholen/aus"));

        rueckgaengig(*f)->trigger();
        QCOMPARE(dateiInhalt(f->dateiName()), markiert);
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Rückgängig: Datei verdichtet"));
        QCOMPARE(menue(*f), QStringLiteral("Rückgängig: Satz gelöscht/an | Wiederholen: Datei verdichtet/an"));
        wieNeuGeoeffnet(*f);
        rueckgaengig(*f)->trigger();
        QCOMPARE(dateiInhalt(f->dateiName()), anfang);

        wiederholen(*f)->trigger();
        QCOMPARE(dateiInhalt(f->dateiName()), markiert);
        wiederholen(*f)->trigger();
        QCOMPARE(dateiInhalt(f->dateiName()), verdichtet);
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Wiederholt: Datei verdichtet"));
        wieNeuGeoeffnet(*f);
        // The compaction redone kept a backup of its own: undone again, it is put back.
        rueckgaengig(*f)->trigger();
        QCOMPARE(dateiInhalt(f->dateiName()), markiert);
        QVERIFY(m_dialoge.stopps.isEmpty());
    }

    // A catalogue changed after the compaction is not put back: nothing is written.
    void verdichtungVerweigert()
    {
        auto f = fenster();
        schrittMachen(*f, QStringLiteral("Loeschen"));
        element<QAction>(*f, "Speichern")->trigger();
        QByteArray danach = dateiInhalt(f->dateiName()) + bytesVon(testSatz({"Tools", "Fremd"}));
        QVERIFY(StoreTest::schreibeDatei(f->dateiName(), danach));
        m_dialoge.meldungen.clear();
        rueckgaengig(*f)->trigger();
        QCOMPARE(dateiInhalt(f->dateiName()), danach);
        QCOMPARE(m_dialoge.meldungen.size(), 1);
        QVERIFY(m_dialoge.meldungen.first().text.contains(QStringLiteral("außerhalb dieses Fensters geändert")));
        QCOMPARE(menue(*f), QStringLiteral("Rückgängig/aus | Wiederholen/aus"));
        QVERIFY(m_dialoge.stopps.isEmpty());
    }

    void geleert_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<bool>("geleert");
        QTest::newRow("another catalogue opened") << "Oeffnen" << true;
        QTest::newRow("the open dialog cancelled") << "abgebrochen" << false;
        QTest::newRow("a new catalogue created") << "Neu" << true;
        QTest::newRow("the catalogue file deleted") << "Loeschen" << true;
    }
    // The history belongs to the catalogue as this window opened it.
    void geleert()
    {
        QFETCH(QString, befehl);
        QFETCH(bool, geleert);
        auto f = fenster();
        katalogSchreiben(pfad("andere.tmd"), {{"Tools", "Zip"}});
        QFile::remove(pfad("neu.tmd"));
        schrittMachen(*f, QStringLiteral("Loeschen"));
        if (befehl == QLatin1String("Oeffnen"))
            m_dialoge.dateien = {pfad("andere.tmd")};
        else if (befehl == QLatin1String("Neu"))
            m_dialoge.dateien = {pfad("neu.tmd")};
        m_dialoge.antworten = {Dialoge::Antwort::Ja};
        element<QAction>(*f, qPrintable(befehl == QLatin1String("abgebrochen") ? QStringLiteral("Oeffnen") : befehl))
            ->trigger();
        QVERIFY(m_dialoge.stopps.isEmpty());
        QCOMPARE(menue(*f), geleert ? QStringLiteral("Rückgängig/aus | Wiederholen/aus")
                                    : QStringLiteral("Rückgängig: Satz gelöscht/an | Wiederholen/aus"));
    }
};

QTEST_MAIN(TestRueckgaengig)
#include "tst_rueckgaengig.moc"
