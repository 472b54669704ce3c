#include "Fensterelement.h"
#include "Fensterzugriff.h"
#include "Katalogbau.h"
#include "TestDialoge.h"

#include "store/Dateibefehle.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

// A store changes the view in place. Random sequences of "Neu", "Speichern", "Loeschen",
// category choices, searches, compactions and appends by another program run on random
// catalogues; after every step the window must show exactly what a window rebuilt from the file
// shows, and a store must have changed the view in place exactly when the view showed the whole
// file as the store found it.
class TestAnsichtsnachtrag : public QObject {
    Q_OBJECT

    QTemporaryDir m_ordner;

    // Few texts, so that names and categories recur, in case variants, with umlauts and blanks.
    static const QStringList &namen()
    {
        static const QStringList n
            = {"Editor", "editor", "EDITOR", "Äpfel", "äpfel", "Apfel", "Zip", " Zip", "Zip ",     "Z ip",
               "ß",      "ss",     "Öl",     "Oel",   "a",     "A",     "10",  "9",    "Büro-Kit", "büro kit"};
        return n;
    }
    static const QStringList &kategorien()
    {
        static const QStringList k
            = {"Tools", "tools", "TOOLS", "Spiele", "Äpfel", "apfel", "Alles", "", " ", "Büro", "B"};
        return k;
    }
    static const QStringList &suchen()
    {
        static const QStringList s = {"e", "zip", "Ä", "ss", "Alles", "1", "nichts"};
        return s;
    }

    static QString eines(QRandomGenerator &z, const QStringList &aus)
    {
        return aus[z.bounded(static_cast<int>(aus.size()))];
    }

    QList<Testsatz> katalog(QRandomGenerator &z) const
    {
        QList<Testsatz> saetze;
        for (int i = z.bounded(30); i > 0; --i)
            saetze.append({z.bounded(8) == 0 ? QStringLiteral("~L~") : eines(z, kategorien()), eines(z, namen()),
                           QStringLiteral("Text %1").arg(z.bounded(100))});
        return saetze;
    }

    // Every program node leads back to its category node.
    static bool elternStimmen(const TTLM_Formular &f)
    {
        const QAbstractItemModel *m = element<QTreeView>(f, "Baum")->model();
        for (int k = 0; k < m->rowCount(); ++k) {
            const QModelIndex kat = m->index(k, 0);
            for (int p = 0; p < m->rowCount(kat); ++p)
                if (m->parent(m->index(p, 0, kat)) != kat)
                    return false;
        }
        return true;
    }

    static void zeileWaehlen(TTLM_Formular &f, QRandomGenerator &z)
    {
        const QAbstractItemModel *m = element<QListView>(f, "ListBoxProgrammName")->model();
        element<QListView>(f, "ListBoxProgrammName")
            ->selectionModel()
            ->setCurrentIndex(m->index(z.bounded(m->rowCount()), 0), QItemSelectionModel::ClearAndSelect);
    }

private slots:
    void folgen_data()
    {
        QTest::addColumn<quint32>("saat");
        for (quint32 saat = 1; saat <= 12; ++saat)
            QTest::addRow("seed %u", saat) << saat;
    }

    void folgen()
    {
        QFETCH(quint32, saat);
        QRandomGenerator z(saat);
        TestDialoge dialoge;
        TestShell shell;
        const QString pfad = m_ordner.filePath(QStringLiteral("k%1.tmd").arg(saat));
        auto f = fensterMitKatalog(dialoge, shell, pfad, katalog(z), false);
        QString auswahl = Ansicht::Alles;
        bool suche = false;
        int anOrt = 0;
        // A rebuild fills the list anew; a change in place never does.
        QSignalSpy neuGefuellt(element<QListView>(*f, "ListBoxProgrammName")->model(), &QAbstractItemModel::modelReset);
        bool fremd = false;                // another program appended since the view was built
        TTLM_Formular neu(dialoge, shell); // opened anew after every step

        for (int schritt = 0; schritt < 60; ++schritt) {
            const int art = z.bounded(10);
            const bool ganzeDatei = !suche && auswahl == Ansicht::Alles && !fremd;
            const qsizetype vorher = neuGefuellt.count();
            const int zeilen = element<QListView>(*f, "ListBoxProgrammName")->model()->rowCount();
            bool gespeichert = false;
            QString was;
            if (art <= 2 || ((art == 3 || art == 4) && zeilen > 0)) {
                if (art >= 3)
                    zeileWaehlen(*f, z);
                if (art == 4 || z.bounded(2) == 0)
                    element<QLineEdit>(*f, "Kategorie")->setText(eines(z, kategorien()));
                if (art == 4 || z.bounded(2) == 0)
                    element<QLineEdit>(*f, "ProgrammName")->setText(eines(z, namen()));
                element<QPlainTextEdit>(*f, "Beschreibung")->setPlainText(QStringLiteral("Schritt %1").arg(schritt));
                const bool anhaengen = art <= 2;
                was = anhaengen ? QStringLiteral("Neu") : QStringLiteral("Speichern");
                (anhaengen ? element<QPushButton>(*f, "Satz_Neu") : element<QPushButton>(*f, "Satz_Speichern"))
                    ->click();
                gespeichert = true;
            } else if (art == 5 && zeilen > 0) {
                zeileWaehlen(*f, z);
                was = QStringLiteral("Loeschen");
                element<QPushButton>(*f, "Satz_Loeschen")->click();
                gespeichert = true;
            } else if (art == 6) {
                const int item = z.bounded(element<QComboBox>(*f, "ComboBoxKategorie")->count());
                was = QStringLiteral("Kategorie ") + element<QComboBox>(*f, "ComboBoxKategorie")->itemText(item);
                element<QComboBox>(*f, "ComboBoxKategorie")->activated(item);
                auswahl = element<QComboBox>(*f, "ComboBoxKategorie")->itemText(item);
                suche = false;
                fremd = false;
            } else if (art == 7) {
                was = QStringLiteral("Suche");
                element<QLineEdit>(*f, "EditSuchText")->clear(); // the same text again enables the button as well
                element<QLineEdit>(*f, "EditSuchText")->setText(eines(z, suchen()));
                auswahl = element<QLineEdit>(*f, "EditSuchText")->text();
                element<QPushButton>(*f, "ButtonSuche")->click();
                suche = true;
                fremd = false;
            } else if (art == 8) {
                was = QStringLiteral("Verdichten");
                element<QToolButton>(*f, "SpeedButtonSpeichern")->click();
                if (f->statusTextVon(0) == QLatin1String(" Datei gespeichert")) {
                    auswahl = Ansicht::Alles;
                    suche = false;
                    fremd = false;
                }
            } else {
                // Another program appends: the window learns of it with its next store or rebuild.
                (void)Dateibefehle::anhaengen(pfad, testSatz({eines(z, kategorien()), eines(z, namen())}));
                fremd = true;
                continue;
            }
            if (gespeichert) {
                QCOMPARE(neuGefuellt.count() == vorher, ganzeDatei);
                QCOMPARE(element<QComboBox>(*f, "ComboBoxKategorie")->currentText(), QString());
                anOrt += ganzeDatei;
                auswahl = Ansicht::Alles;
                suche = false;
                fremd = false;
            }
            QVERIFY2(dialoge.stopps.isEmpty(), qPrintable(dialoge.stopps.value(0)));

            neu.katalogOeffnen(pfad);
            ansichtWaehlen(neu, auswahl, suche);
            const QString ort = QStringLiteral("step %1: %2").arg(schritt).arg(was);
            QVERIFY2(listenEintraege(*f) == listenEintraege(neu), qPrintable(ort));
            QVERIFY2(baumText(*f) == baumText(neu), qPrintable(ort));
            QVERIFY2(auswahlPunkte(*f) == auswahlPunkte(neu), qPrintable(ort));
            QVERIFY2(f->statusTextVon(1) == neu.statusTextVon(1), qPrintable(ort));
            QVERIFY2(f->anzahlSaetze() == neu.anzahlSaetze() && f->anzahlKategorien() == neu.anzahlKategorien()
                         && f->anzahlKnoten() == neu.anzahlKnoten(),
                     qPrintable(ort));
            QCOMPARE(element<QLabel>(*f, "PanelOverKategorie")->text(),
                     element<QLabel>(neu, "PanelOverKategorie")->text());
            QVERIFY2(elternStimmen(*f), qPrintable(ort));
            QVERIFY(!element<QTreeView>(*f, "Baum")->selectionModel()->hasSelection());
            if (was == QLatin1String("Neu") || was == QLatin1String("Speichern")) {
                // The stored record is selected and shown, as after a rebuild.
                const int zeile = gewaehlteZeile(*f);
                QVERIFY2(zeile >= 0, qPrintable(ort));
                QVERIFY2(listenEintraege(*f)[zeile].startsWith(element<QLineEdit>(*f, "ProgrammName")->text()
                                                               + QStringLiteral("~~~")),
                         qPrintable(ort));
                QCOMPARE(f->statusTextVon(0), QStringLiteral(" Satz angezeigt"));
            } else if (was == QLatin1String("Loeschen")) {
                QCOMPARE(gewaehlteZeile(*f), -1);
                QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), QStringLiteral("ProgrammName"));
            }
        }
        // The sequences reach the case they are about.
        QVERIFY(anOrt > 0);
    }
};

QTEST_MAIN(TestAnsichtsnachtrag)
#include "tst_ansichtsnachtrag.moc"
