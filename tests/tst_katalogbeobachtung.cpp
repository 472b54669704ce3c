#include "EigenesHeim.h"
#include "Fensterelement.h"
#include "Fensterzugriff.h"
#include "Katalogbau.h"
#include "TestDialoge.h"

#include "store/Dateibefehle.h"
#include "store/Verdichtung.h"
#include "view/Nachfuehrtakt.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

// The window follows its catalogue when another program changes it: the view becomes what a
// window opened afresh on the file shows, under the same choice; the record shown stays
// selected while the file holds its bytes; what the user typed is never touched; nothing
// happens while a box of the window is open; and a burst of changes makes few updates.

namespace {

// Generous: a loaded machine may take long to deliver a file notice and rebuild.
constexpr int Geduld = 60000;

const QStringList Felder{"Kategorie", "ProgrammName", "Betriebssystem", "Version", "Quelle", "Preis", "Datum"};

// What the browse controls and the file line show.
QStringList bild(const TTLM_Formular &f)
{
    return listenEintraege(f)
           << baumText(f) << auswahlPunkte(f).join(QLatin1Char('|'))
           << element<QComboBox>(f, "ComboBoxKategorie")->currentText()
           << element<QLabel>(f, "PanelOverKategorie")->text()
           << QStringLiteral("%1/%2/%3").arg(f.anzahlSaetze()).arg(f.anzahlKategorien()).arg(f.anzahlKnoten())
           << f.statusTextVon(1);
}

QStringList editor(const TTLM_Formular &f)
{
    QStringList texte;
    for (const QString &feld : Felder)
        texte << element<QLineEdit>(f, qPrintable(feld))->text();
    return texte << element<QPlainTextEdit>(f, "Beschreibung")->toPlainText();
}

QString gewaehlt(const TTLM_Formular &f)
{
    const int zeile = gewaehlteZeile(f);
    return zeile < 0 ? QString() : listenEintraege(f).value(zeile);
}

bool umbenennen(const QString &von, const QString &nach)
{
    return ::rename(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) == 0;
}

} // namespace

class TestKatalogbeobachtung : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_ordner;
    EigenesHeim m_heim; // the home whose trash "Löschen" fills
    TestDialoge m_dialoge;
    TestShell m_shell;
    std::unique_ptr<TTLM_Formular> f;
    QByteArray m_anfang; // the catalogue's bytes at the start

    QString pfad(const QString &name = QStringLiteral("k.tmd")) const { return m_ordner->filePath(name); }

    // A window opened afresh on the file, under the same choice.
    QStringList frischesBild(const QString &auswahl, bool suche)
    {
        TestDialoge d;
        const auto frisch = fensterAufKatalog(d, m_shell, pfad(), false);
        if (suche || auswahl != Ansicht::Alles)
            ansichtWaehlen(*frisch, auswahl, suche);
        return bild(*frisch);
    }

    TSatz satzInDatei(std::uint64_t index)
    {
        return satzAus(dateiInhalt(pfad()).mid(index * SatzGroesse, SatzGroesse));
    }

    void ueberschreiben(std::uint64_t index, const TSatz &neu)
    {
        QVERIFY(Dateibefehle::satzSchreiben(pfad(), index, satzInDatei(index), neu, *Dateibefehle::standVon(pfad())));
    }

    // What another program does to the catalogue.
    void aendern(const QString &fall)
    {
        TSatz berta = satzInDatei(2);
        if (fall == "anhaengen") {
            (void)Dateibefehle::anhaengen(pfad(), testSatz({"Tools", "Dora"}));
        } else if (fall == "gezeigterGespeichert") {
            berta.Preis.setzen(QStringLiteral("7"));
            ueberschreiben(2, berta);
        } else if (fall == "andererGespeichert") {
            TSatz anton = satzInDatei(0);
            anton.ProgrammName.setzen(QStringLiteral("Zacharias"));
            ueberschreiben(0, anton);
        } else if (fall == "geloeschtMarkiert") {
            berta.Kategorie.setzenBytes(TSatz::Loeschmarke);
            ueberschreiben(2, berta);
        } else if (fall == "verdichtet") {
            std::optional<Verdichtung> v = Verdichtung::vorbereiten(pfad());
            QVERIFY(v);
            v->ersetzen();
        } else if (fall == "ersetzt") {
            // A sync tool's copy: Berta's very bytes, at another place.
            QFile neu(pfad("neu.tmd"));
            QVERIFY(neu.open(QIODevice::WriteOnly));
            neu.write(bytesVon(testSatz({"X", "Null"})) + bytesVon(berta) + bytesVon(testSatz({"X", "Zwei"})));
            neu.close();
            QVERIFY(umbenennen(pfad("neu.tmd"), pfad()));
        } else if (fall == "gekuerzt") {
            QVERIFY(QFile(pfad()).resize(SatzGroesse));
        } else if (fall == "geloescht") {
            QVERIFY(QFile::remove(pfad()));
        } else if (fall == "geloeschtNeu") {
            QVERIFY(QFile::remove(pfad()));
            if (!m_imDialog)
                QTRY_COMPARE_WITH_TIMEOUT(f->statusTextVon(0), QStringLiteral(" Datei nicht mehr vorhanden"), Geduld);
            QFile neu(pfad());
            QVERIFY(neu.open(QIODevice::WriteOnly));
            neu.write(m_anfang);
        } else {
            QFAIL("unknown case");
        }
    }
    bool m_imDialog = false;

private slots:
    void init()
    {
        m_ordner = std::make_unique<QTemporaryDir>();
        m_dialoge = {};
        m_imDialog = false;
        f = fensterMitKatalog(m_dialoge, m_shell, pfad(),
                              {{"Tools", "Anton"}, {"~L~", "Weg"}, {"Tools", "Berta"}, {"Spiele", "Caesar"}});
        m_anfang = dateiInhalt(pfad());
    }

    void cleanup() { f.reset(); }

    void anderswoGeaendert_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("auswahl");
        QTest::addColumn<bool>("suche");
        QTest::addColumn<bool>("getippt");   // the user typed into the editor, and the change came while a box was open
        QTest::addColumn<QString>("bleibt"); // the entry selected afterwards; empty: none
        QTest::addColumn<QString>("status");

        const QString datei = QStringLiteral(" Datei anderswo geändert");
        const QString satz = QStringLiteral(" Satz anderswo geändert");
        const QString weg = QStringLiteral(" Datei nicht mehr vorhanden");
        struct Fall {
            const char *name, *fall, *bleibt;
            QString status;
        };
        const QList<Fall> faelle{
            {"angehängt", "anhaengen", "Berta~~~2", datei},
            {"gezeigter Satz gespeichert", "gezeigterGespeichert", "", satz},
            {"anderer Satz gespeichert", "andererGespeichert", "Berta~~~2", datei},
            {"gezeigter Satz als gelöscht markiert", "geloeschtMarkiert", "", satz},
            {"verdichtet", "verdichtet", "Berta~~~1", datei},
            {"durch Umbenennen ersetzt", "ersetzt", "Berta~~~1", datei},
            {"gekürzt", "gekuerzt", "", satz},
            {"gelöscht", "geloescht", "Berta~~~2", weg},
            {"gelöscht und neu angelegt", "geloeschtNeu", "Berta~~~2", datei},
        };
        for (const Fall &c : faelle) {
            QTest::addRow("%s", c.name) << c.fall << "Alles" << false << false << c.bleibt << c.status;
            QTest::addRow("%s, getippt, Box offen", c.name)
                << c.fall << "Alles" << false << true << c.bleibt << c.status;
        }
        QTest::newRow("angehängt, Kategorie") << "anhaengen"
                                              << "Tools" << false << true << "Berta~~~2" << datei;
        QTest::newRow("verdichtet, Kategorie") << "verdichtet"
                                               << "Tools" << false << false << "Berta~~~1" << datei;
        QTest::newRow("angehängt, Suche") << "anhaengen"
                                          << "o" << true << false << "Berta~~~2" << datei;
        QTest::newRow("ersetzt, Suche") << "ersetzt"
                                        << "e" << true << true << "Berta~~~1" << datei;
    }

    // Another program changes the catalogue while the window shows Berta: the view becomes what
    // a window opened afresh shows under the same choice, the editor is untouched, Berta stays
    // selected where the file still holds her bytes, and a "Speichern" then stores what was
    // typed over her record, checked as always. With a box open nothing happens until it closes.
    void anderswoGeaendert()
    {
        QFETCH(QString, fall);
        QFETCH(QString, auswahl);
        QFETCH(bool, suche);
        QFETCH(bool, getippt);
        QFETCH(QString, bleibt);
        QFETCH(QString, status);

        if (suche || auswahl != Ansicht::Alles)
            ansichtWaehlen(*f, auswahl, suche);
        eintragZeigen(*f, 2);
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Satz angezeigt"));
        if (getippt) {
            element<QLineEdit>(*f, "Preis")->setText(QStringLiteral("99"));
            element<QPlainTextEdit>(*f, "Beschreibung")->setPlainText(QStringLiteral("neu\nerfasst"));
        }
        const QStringList vorher = bild(*f);
        const QStringList eingaben = editor(*f);
        const int updates = f->anzahlNachfuehrungen();

        if (getippt) {
            // The user asks to delete the file, and says no while the other program acts.
            m_imDialog = true;
            m_dialoge.antworten << Dialoge::Antwort::Nein;
            bool gefragt = false;
            m_dialoge.beiMeldung = [&](const QString &) {
                if (std::exchange(gefragt, true))
                    return;
                aendern(fall);
                QTest::qWait(Nachfuehrtakt::Abstand + 300);
                QCOMPARE(f->anzahlNachfuehrungen(), updates);
                QCOMPARE(bild(*f), vorher);
                QCOMPARE(f->statusTextVon(0), QStringLiteral(" Satz angezeigt"));
            };
            element<QAction>(*f, "Loeschen")->trigger();
            m_dialoge.beiMeldung = nullptr;
            QVERIFY(gefragt);
        } else {
            aendern(fall);
        }
        if (QTest::currentTestFailed())
            return;

        QTRY_COMPARE_WITH_TIMEOUT(f->statusTextVon(0), status, Geduld);
        if (fall == "geloescht") {
            QCOMPARE(bild(*f), vorher);
        } else {
            QVERIFY(f->anzahlNachfuehrungen() > updates);
            QTRY_COMPARE_WITH_TIMEOUT(bild(*f), frischesBild(auswahl, suche), Geduld);
        }
        QCOMPARE(gewaehlt(*f), bleibt);
        QCOMPARE(editor(*f), eingaben);
        QCOMPARE(m_dialoge.stopps, QStringList());
        const bool vorhanden = fall != "geloescht";
        QCOMPARE(element<QPushButton>(*f, "Satz_Neu")->isEnabled(), vorhanden);
        QCOMPARE(element<QAction>(*f, "Speichern")->isEnabled(), vorhanden);
        QCOMPARE(element<QAction>(*f, "Loeschen")->isEnabled(), vorhanden);
        const bool speicherbar = vorhanden && !bleibt.isEmpty();
        QCOMPARE(element<QPushButton>(*f, "Satz_Speichern")->isEnabled(), speicherbar);
        QCOMPARE(element<QPushButton>(*f, "Satz_Loeschen")->isEnabled(), speicherbar);
        if (!speicherbar)
            return;

        // Stored, not refused: no box.
        const qsizetype meldungen = m_dialoge.meldungen.size();
        element<QPushButton>(*f, "Satz_Speichern")->click();
        QCOMPARE(m_dialoge.meldungen.size(), meldungen);
        const TSatz gespeichert = satzInDatei(Listeneintrag::schluessel(bleibt));
        QCOMPARE(gespeichert.ProgrammName.text(), QStringLiteral("Berta"));
        QCOMPARE(gespeichert.Preis.text(), getippt ? QStringLiteral("99") : QStringLiteral("0"));
    }

    void eigeneSchreibvorgaenge_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::newRow("Satz neu") << "Satz_Neu";
        QTest::newRow("Satz speichern") << "Satz_Speichern";
        QTest::newRow("Satz löschen") << "Satz_Loeschen";
        QTest::newRow("Datei verdichten") << "Speichern";
    }

    // The window's own writes leave the view knowing the file: no update follows them.
    void eigeneSchreibvorgaenge()
    {
        QFETCH(QString, befehl);
        eintragZeigen(*f, 2);
        element<QLineEdit>(*f, "ProgrammName")->setText(QStringLiteral("Bertram"));
        const int updates = f->anzahlNachfuehrungen();
        if (befehl == "Speichern")
            element<QAction>(*f, "Speichern")->trigger();
        else
            element<QPushButton>(*f, qPrintable(befehl))->click();
        const QString status = f->statusTextVon(0);
        const QStringList nachher = bild(*f);
        QTest::qWait(Nachfuehrtakt::Abstand + 500);
        QCOMPARE(f->anzahlNachfuehrungen(), updates);
        QCOMPARE(f->statusTextVon(0), status);
        QCOMPARE(bild(*f), nachher);
        QCOMPARE(nachher, frischesBild(Ansicht::Alles, false));
    }

    // Where no watch tells of a change, a command compares the stand first: the view follows
    // before the command runs, without the event loop having run in between.
    void beimBefehl()
    {
        (void)Dateibefehle::anhaengen(pfad(), testSatz({"Neu", "Dora"}));
        const int updates = f->anzahlNachfuehrungen();
        element<QAction>(*f, "Info")->trigger();
        QCOMPARE(f->anzahlNachfuehrungen(), updates + 1);
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Datei anderswo geändert"));
        QCOMPARE(bild(*f), frischesBild(Ansicht::Alles, false));
    }

    // A second program appends hundreds of records, one command each: the window updates at
    // most once per half second and once after the last, and then shows the file as it is.
    void schub()
    {
        eintragZeigen(*f, 2);
        const int updates = f->anzahlNachfuehrungen();
        QElapsedTimer uhr;
        uhr.start();
        QProcess kind;
        kind.start(QStringLiteral(SCHREIBKIND),
                   {QStringLiteral("anhaengen"), pfad(), QStringLiteral("400"), QStringLiteral("Kind")});
        QVERIFY(kind.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(kind.state() == QProcess::NotRunning, 5 * Geduld);
        QCOMPARE(kind.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(f->anzahlSaetze(), std::size_t{403}, Geduld);
        // One more may be due right after the last append, and it finds nothing new.
        QTest::qWait(Nachfuehrtakt::Abstand + 100);
        const qint64 dauer = uhr.elapsed();
        const int anzahl = f->anzahlNachfuehrungen() - updates;
        QVERIFY(anzahl >= 1);
        QVERIFY2(anzahl <= dauer / Nachfuehrtakt::Abstand + 2,
                 qPrintable(QStringLiteral("%1 in %2 ms").arg(anzahl).arg(dauer)));
        QCOMPARE(bild(*f), frischesBild(Ansicht::Alles, false));
        QCOMPARE(gewaehlt(*f), QStringLiteral("Berta~~~2"));
    }
};

QTEST_MAIN(TestKatalogbeobachtung)
#include "tst_katalogbeobachtung.moc"
