/*
 * Opens the real window on a small catalogue in a temporary folder, triggers saving in place,
 * saving a copy or deleting, and compares what is then on disk and on screen. Each test builds its
 * window through fenster(), queues the answers the dialogs will give, triggers a button or menu
 * action, and afterwards reads the file bytes, the recorded boxes, the status texts and the list.
 * Window and test share one dialog object, so answers must be queued before the trigger. Failure
 * cases wrap only the trigger in a block with a faulty file system. init() renews folder, dialogs
 * and home, so no test sees another's leftovers.
 */
#include "EigenesHeim.h"
#include "FehlerDateisystem.h"
#include "Fensterelement.h"
#include "Fensterzugriff.h"
#include "Katalogbau.h"
#include "TestDialoge.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

// QTest stores table values in QVariant, so the enum must be known to the meta-type system before
// addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Dialoge::Antwort)

// "Speichern", "Speichern unter..." and "Löschen" of the file menu on the real window.
class TestDateipflege : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_ordner;
    std::unique_ptr<EigenesHeim> m_heim; // the home whose trash "Löschen" fills
    // The window works on this same object, which is why tests may still queue answers after
    // fenster() has returned.
    TestDialoge m_dialoge;
    TestShell m_shell;

    // The catalogue is always k.tmd in the current test's folder; imPapierkorb() and the folder
    // listings rely on that name. The caller owns the window, so it is gone before the next init()
    // replaces what it was built on.
    std::unique_ptr<TTLM_Formular> fenster(const QList<Testsatz> &saetze)
    {
        return fensterMitKatalog(m_dialoge, m_shell, m_ordner->filePath(QStringLiteral("k.tmd")), saetze, false);
    }
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also show
    // up. entryList() sorts by name, so the result can be compared with a fixed list.
    QStringList ordnerInhalt() const { return QDir(m_ordner->path()).entryList(QDir::Files | QDir::Hidden); }

private slots:
    // QTest calls this before every test function and again before every data row, so each row
    // starts with an empty folder.
    void init()
    {
        m_ordner = std::make_unique<QTemporaryDir>();
        // Drops recorded boxes and queued answers, and also any beiMeldung callback: the one set
        // in loeschen_Ja_ZustaendeDanach() refers to locals that no longer exist here.
        m_dialoge = TestDialoge();
        // The home trash serves a file on the home's file system. The last test's home goes
        // first, so that the environment it set is undone before the next is made.
        m_heim.reset();
        // Assignment alone would not keep that order: make_unique builds the new object before the
        // old one is destroyed.
        m_heim = std::make_unique<EigenesHeim>();
    }
    // QTest runs only slots that return void, so this helper is not taken for a test although it
    // stands among them. The plain name k.tmd is enough because each test has its own home and
    // thus no older file of that name in the trash.
    QString imPapierkorb() const { return m_heim->pfad(QStringLiteral("Trash/files/k.tmd")); }

    // An expected entry is the name followed by "~~~" and the record's position in the file,
    // counted from 0. In "keys dense", A, D and F stand at 0, 3 and 5 before saving and must be
    // listed as 0, 1 and 2 afterwards, as the positions shift when the records between them go.
    void verdichten_data()
    {
        QTest::addColumn<QList<Testsatz>>("saetze");
        QTest::addColumn<QStringList>("danach"); // list entries afterwards
        // clang-format off
        QTest::newRow("one of two marked") << QList<Testsatz>{{"~L~", "Weg"}, {"Tools", "Bleibt"}} << QStringList{"Bleibt~~~0"};
        // With nothing to remove, the same message, backup and status are still expected, and the
        // file must come out byte for byte as before.
        QTest::newRow("none marked") << QList<Testsatz>{{"Tools", "A"}, {"Tools", "B"}} << QStringList{"A~~~0", "B~~~1"};
        QTest::newRow("keys dense") << QList<Testsatz>{{"Tools", "A"}, {"~L~", "x"}, {"~L~", "y"}, {"Tools", "D"}, {"~L~", "z"}, {"Tools", "F"}}
                                    << QStringList{"A~~~0", "D~~~1", "F~~~2"};
        // clang-format on
    }
    void verdichten()
    {
        QFETCH(QList<Testsatz>, saetze);
        QFETCH(QStringList, danach);
        auto f = fenster(saetze);
        // Taken before the click, since these bytes serve twice: as the source of the expected
        // file and as the expected content of the backup.
        const QByteArray vorher = dateiInhalt(f->dateiName());
        element<QToolButton>(*f, "SpeedButtonSpeichern")->click();

        QCOMPARE(m_dialoge.letzteMeldung(),
                 "Aus Datei " + f->dateiName() + "\r wurden die als gelöscht markierten Datensätze entfernt.");
        QCOMPARE(m_dialoge.meldungen.last().art, Dialoge::Art::Information);
        QByteArray erwartet;
        // A record takes 423 bytes, so the expected file is cut from the old one and proves that
        // kept records are not altered. For "one of two marked", i = 0 is skipped and i = 1 adds
        // bytes 423 to 845, which leaves a file of 423 bytes.
        for (int i = 0; i < saetze.size(); ++i)
            if (saetze[i].kategorie != QLatin1String("~L~"))
                erwartet += vorher.mid(i * 423, 423);
        QCOMPARE(dateiInhalt(f->dateiName()), erwartet);
        QCOMPARE(listenEintraege(*f), danach);
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Datei gespeichert"));
        QCOMPARE(dateiInhalt(f->dateiName() + QLatin1Char('~')), vorher);
        // Exactly the catalogue and its backup may remain; a stray temporary file would fail here.
        QCOMPARE(ordnerInhalt(), (QStringList{"k.tmd", "k.tmd~"}));
    }

    void verdichten_Leer()
    {
        auto f = fenster({});
        element<QAction>(*f, "Speichern")->trigger();
        QCOMPARE(m_dialoge.letzteMeldung(), "Datei " + f->dateiName() + " ist leer!");
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" leer gespeichert"));
        QCOMPARE(dateiInhalt(f->dateiName()), QByteArray());
        // An empty catalogue leaves no "~" file behind, unlike a save that has records.
        QCOMPARE(ordnerInhalt(), QStringList{"k.tmd"});
    }

    void verdichten_Fehlschlag_KatalogBleibt()
    {
        auto f = fenster({{"~L~", "Weg"}, {"Tools", "Bleibt"}});
        const QByteArray vorher = dateiInhalt(f->dateiName());
        // A failed save must leave the old status text standing, so it is kept for comparison.
        const QString status = f->statusTextVon(0);
        {
            // The failure is limited to this block, so the checks below read the folder without
            // it.
            FehlerDateisystem fs(FehlerDateisystem::Umbenennen, EACCES);
            element<QAction>(*f, "Speichern")->trigger();
        }
        // The first rename is the backup's: the user learns that nothing was replaced.
        QCOMPARE(m_dialoge.stopps, QStringList{"Die Sicherungskopie " + f->dateiName()
                                               + "~ konnte nicht angelegt werden (Dateizugriff verweigert); die "
                                                 "Datei bleibt unverändert."});
        QCOMPARE(dateiInhalt(f->dateiName()), vorher);
        QCOMPARE(f->statusTextVon(0), status);
        QCOMPARE(ordnerInhalt(), QStringList{"k.tmd"});
    }

    // A temporary file that cannot be made durable fails the first step: the user is not told
    // that the marked records were removed.
    void verdichten_SicherungScheitert_KeineMeldung()
    {
        auto f = fenster({{"~L~", "Weg"}, {"Tools", "Bleibt"}});
        const QByteArray vorher = dateiInhalt(f->dateiName());
        {
            FehlerDateisystem fs(FehlerDateisystem::Synchronisieren, EIO);
            element<QAction>(*f, "Speichern")->trigger();
        }
        // The number in the text is the error code: EIO is 5.
        QCOMPARE(m_dialoge.stopps, QStringList{QStringLiteral("E/A-Fehler 5.")});
        // Stop messages are recorded apart from ordinary boxes, so an empty list here proves that
        // no success message was shown as well.
        QCOMPARE(m_dialoge.meldungen.size(), 0);
        QCOMPARE(dateiInhalt(f->dateiName()), vorher);
        QCOMPARE(ordnerInhalt(), QStringList{"k.tmd"});
    }

    // zielDa says that something already lies at the target, so the overwrite question must come
    // first. Even the rows that then fail, such as copying onto the catalogue itself, are asked
    // and answered with Ja.
    void kopieren_data()
    {
        QTest::addColumn<QString>("ziel"); // in the folder; "=" the catalogue itself
        QTest::addColumn<bool>("zielDa");
        QTest::addColumn<Dialoge::Antwort>("antwort");
        QTest::addColumn<QString>("status");
        using A = Dialoge::Antwort;
        QTest::newRow("new target") << "kopie.tmd" << false << A::Ja << " gespeichert unter";
        QTest::newRow("existing, Ja") << "kopie.tmd" << true << A::Ja << " gespeichert unter";
        QTest::newRow("existing, Nein") << "kopie.tmd" << true << A::Nein << " nicht überschrieben";
        // Closing the question without an answer must count as Nein.
        QTest::newRow("existing, closed") << "kopie.tmd" << true << A::Abgebrochen << " nicht überschrieben";
        QTest::newRow("onto itself") << "=" << true << A::Ja << " nicht gespeichert";
        // kopieren() puts the folder's own name in place of %1. With a folder named abc the path
        // ends in abc/./../abc/k.tmd, which is the catalogue again, though a plain comparison of
        // the two strings would not notice.
        QTest::newRow("onto itself, other spelling") << "./../%1/k.tmd" << true << A::Ja << " nicht gespeichert";
        QTest::newRow("missing folder") << "fehlt/kopie.tmd" << false << A::Ja << " nicht gespeichert";
        // A link is a file there, also one that leads nowhere: asked first, written where it
        // points, and still a link afterwards.
        QTest::newRow("link leading nowhere") << "link.tmd" << true << A::Ja << " gespeichert unter";
        // No write permission bit: never replaced, whoever runs the program.
        QTest::newRow("read-only target") << "nurlesen.tmd" << true << A::Ja << " nicht gespeichert";
    }
    void kopieren()
    {
        QFETCH(QString, ziel);
        QFETCH(bool, zielDa);
        QFETCH(Dialoge::Antwort, antwort);
        QFETCH(QString, status);
        auto f = fenster({{"Tools", "A"}, {"~L~", "B"}});
        const QByteArray katalog = dateiInhalt(f->dateiName());
        const QString pfad = ziel == QLatin1String("=")
                                 ? f->dateiName()
                                 : m_ordner->filePath(ziel.arg(QDir(m_ordner->path()).dirName()));
        // The link points to a name that does not exist yet. Other existing targets get a
        // different record, so that overwriting can be told from leaving alone. Rows that mean the
        // catalogue itself are left out, or the setup would overwrite it; the test for this is the
        // text "k.tmd", so a new row whose name contains it gets no file written beforehand.
        if (ziel == QLatin1String("link.tmd"))
            QVERIFY(QFile::link(QStringLiteral("verwiesen.tmd"), pfad));
        else if (zielDa && ziel != QLatin1String("=") && !ziel.contains(QLatin1String("k.tmd")))
            katalogSchreiben(pfad, {{"Alt", "Alt"}});
        // The permission is taken away only after the file has been written, as the setup itself
        // needs it.
        if (ziel == QLatin1String("nurlesen.tmd"))
            QVERIFY(
                QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        const QByteArray zielVorher = dateiInhalt(pfad);
        m_dialoge.dateien = {pfad};
        m_dialoge.antworten = {antwort};

        element<QToolButton>(*f, "SpeedButtonSpeichernUnter")->click();

        QCOMPARE(m_dialoge.dialogTitel, QStringList{"Datei speichern"});
        QCOMPARE(m_dialoge.dialogVorgaben, QStringList{f->dateiName()});
        QCOMPARE(f->statusTextVon(0), status);
        // Holds for every row, above all for the two where target and source are the same file.
        QCOMPARE(dateiInhalt(f->dateiName()), katalog);
        if (zielDa)
            QCOMPARE(m_dialoge.meldungen.first().text,
                     "Datei " + pfad + " existiert bereits!\r Soll Datei überschrieben werden?");
        if (status == QLatin1String(" gespeichert unter")) {
            // The copy is taken byte for byte: record B, marked with ~L~, is still in it, whereas
            // saving in place would drop it.
            QCOMPARE(dateiInhalt(pfad), katalog); // marked records included
            QCOMPARE(m_dialoge.letzteMeldung(), "Datei unter " + pfad + "\r gespeichert!");
        } else if (status == QLatin1String(" nicht gespeichert")) {
            QCOMPARE(m_dialoge.letzteMeldung(),
                     "Datei " + pfad + "\r konnte nicht gespeichert werden!\r Prüfe Verzeichnis / Datei!");
            QCOMPARE(dateiInhalt(pfad), zielVorher);
        } else {
            QCOMPARE(dateiInhalt(pfad), zielVorher);
        }
        if (ziel == QLatin1String("link.tmd"))
            QCOMPARE(QFileInfo(pfad).symLinkTarget(), m_ordner->filePath(QStringLiteral("verwiesen.tmd")));
        // Saving a copy does not switch the window to the copy; the original stays open.
        QCOMPARE(f->dateiName(), m_ordner->filePath(QStringLiteral("k.tmd")));
        QVERIFY(m_dialoge.stopps.isEmpty());
        // The files left differ from row to row, so only names with ".tmp" are ruled out instead
        // of comparing the whole listing.
        for (const QString &datei : ordnerInhalt())
            QVERIFY2(!datei.contains(QLatin1String(".tmp")), qPrintable(datei));
    }

    void kopieren_Abgebrochen()
    {
        auto f = fenster({{"Tools", "A"}});
        // No file name was queued, which the file dialog reports as cancelled.
        element<QAction>(*f, "SpeichernUnter")->trigger();
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Dialog abgebrochen"));
        QVERIFY(m_dialoge.meldungen.isEmpty());
    }

    // Neither answer may delete; the row with Ja has a test of its own because much more changes
    // then.
    void loeschen_data()
    {
        QTest::addColumn<Dialoge::Antwort>("antwort");
        QTest::newRow("Nein") << Dialoge::Antwort::Nein;
        QTest::newRow("closed") << Dialoge::Antwort::Abgebrochen;
    }
    void loeschen()
    {
        QFETCH(Dialoge::Antwort, antwort);
        auto f = fenster({{"Tools", "A"}});
        m_dialoge.antworten = {antwort};
        element<QAction>(*f, "Loeschen")->trigger();
        QCOMPARE(m_dialoge.letzteMeldung(), "Soll Datei " + f->dateiName() + "\r wirklich gelöscht werden?");
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Dialog abgebrochen"));
        QVERIFY(QFile::exists(f->dateiName()));
    }

    void loeschen_Ja_ZustaendeDanach()
    {
        auto f = fenster({{"Tools", "A"}, {"Spiele", "B"}});
        element<QLineEdit>(*f, "EditSuchText")->setText(QStringLiteral("a")); // "Suche" enabled: it keeps that state
        m_dialoge.antworten = {Dialoge::Antwort::Ja};
        // The last box comes once the window shows that the catalogue is gone.
        QStringList zustandBeiMeldung;
        // Runs at each box and notes both status texts and the list as they are at that moment.
        // Entry 0 belongs to the question, entry 1 to the closing message.
        m_dialoge.beiMeldung = [&](const QString &) {
            zustandBeiMeldung << f->statusTextVon(0) + QLatin1Char('|') + f->statusTextVon(1) + QLatin1Char('|')
                                     + listenEintraege(*f).join(QLatin1Char(','));
        };
        const QByteArray vorher = dateiInhalt(f->dateiName());
        element<QToolButton>(*f, "SpeedButtonLoeschen")->click();

        QVERIFY(!QFile::exists(f->dateiName()));
        QCOMPARE(dateiInhalt(imPapierkorb()), vorher);
        QCOMPARE(m_dialoge.meldungen.size(), 2);
        QCOMPARE(m_dialoge.meldungen[0].text, "Soll Datei " + f->dateiName() + "\r wirklich gelöscht werden?");
        QCOMPARE(m_dialoge.meldungen[1].text, "Datei " + f->dateiName() + "\r gelöscht!");
        // Nothing after the last bar means that the list was already empty. value(1) yields an
        // empty string if the second box never came, so the comparison fails instead of reading
        // past the end.
        QCOMPARE(zustandBeiMeldung.value(1), QStringLiteral(" Datei gelöscht| keine Datei gewählt|"));
        QCOMPARE(listenEintraege(*f), QStringList{});
        QCOMPARE(baumText(*f), QString());
        // The choice "Alles" does not come from the records and therefore survives as the single
        // category.
        QCOMPARE(auswahlPunkte(*f), QStringList{"Alles"});
        QCOMPARE(f->anzahlKategorien(), std::size_t(1));
        for (QWidget *w : {static_cast<QWidget *>(element<QTreeView>(*f, "Baum")),
                           static_cast<QWidget *>(element<QLineEdit>(*f, "EditSuchText")),
                           static_cast<QWidget *>(element<QToolButton>(*f, "SpeedButtonSpeichern")),
                           static_cast<QWidget *>(element<QToolButton>(*f, "SpeedButtonSpeichernUnter")),
                           static_cast<QWidget *>(element<QToolButton>(*f, "SpeedButtonLoeschen")),
                           static_cast<QWidget *>(element<QPushButton>(*f, "Satz_Neu")),
                           static_cast<QWidget *>(element<QPushButton>(*f, "Satz_Speichern")),
                           static_cast<QWidget *>(element<QPushButton>(*f, "Satz_Loeschen"))})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // Actions are not widgets, so they cannot join the loop above and are checked separately.
        QVERIFY(!element<QAction>(*f, "Speichern")->isEnabled() && !element<QAction>(*f, "SpeichernUnter")->isEnabled()
                && !element<QAction>(*f, "Loeschen")->isEnabled());
        QVERIFY(element<QPushButton>(*f, "ButtonSuche")->isEnabled());
        QCOMPARE(element<QLineEdit>(*f, "ProgrammName")->text(), QStringLiteral("ProgrammName"));
        QCOMPARE(f->statusTextVon(0), QStringLiteral(" Datei gelöscht"));
        QCOMPARE(f->statusTextVon(1), QStringLiteral(" keine Datei gewählt"));

        // What is left that reads the catalogue fails plainly.
        element<QComboBox>(*f, "ComboBoxKategorie")->activated(0);
        // The signal is emitted directly, as if the user had picked a category, and the missing
        // file must show up as a stop message.
        QCOMPARE(m_dialoge.stopps, QStringList{QStringLiteral("Datei nicht gefunden.")});
    }

    void loeschen_OhnePapierkorb_data()
    {
        QTest::addColumn<Dialoge::Antwort>("antwort"); // to the second question
        QTest::newRow("Ja") << Dialoge::Antwort::Ja;
        QTest::newRow("Nein") << Dialoge::Antwort::Nein;
        QTest::newRow("closed") << Dialoge::Antwort::Abgebrochen;
    }
    // Where no trash can be had, the file goes for good only after a second Yes that says so;
    // any other answer keeps it, and the window goes on showing it.
    void loeschen_OhnePapierkorb()
    {
        QFETCH(Dialoge::Antwort, antwort);
        auto f = fenster({{"Tools", "A"}});
        // Answers are used in order: the first confirms the deletion, the second replies to the
        // question about deleting for good.
        m_dialoge.antworten = {Dialoge::Antwort::Ja, antwort};
        {
            // Makes the move to the trash fail as unsupported, which is what leads to the second
            // question.
            FehlerDateisystem fs(FehlerDateisystem::InPapierkorb, ENOTSUP);
            element<QAction>(*f, "Loeschen")->trigger();
        }
        const bool geloescht = antwort == Dialoge::Antwort::Ja;
        QStringList texte;
        // The whole sequence is compared, so a missing or extra box is noticed too: three texts
        // after Ja, two after any other answer.
        for (const TestDialoge::Gezeigt &g : m_dialoge.meldungen)
            texte << g.text;
        QStringList erwartet{"Soll Datei " + f->dateiName() + "\r wirklich gelöscht werden?",
                             "Datei " + f->dateiName()
                                 + "\r kann nicht in den Papierkorb verschoben werden.\r Soll sie endgültig gelöscht "
                                   "werden? Sie lässt sich dann nicht wiederherstellen."};
        if (geloescht)
            erwartet << "Datei " + f->dateiName() + "\r gelöscht!";
        QCOMPARE(texte, erwartet);
        QCOMPARE(m_dialoge.meldungen[1].art, Dialoge::Art::Bestaetigung);
        QCOMPARE(QFile::exists(f->dateiName()), !geloescht);
        // Holds for Ja as well: the file is then deleted outright and must not turn up in the
        // trash.
        QVERIFY(!QFile::exists(imPapierkorb()));
        QCOMPARE(f->statusTextVon(0),
                 geloescht ? QStringLiteral(" Datei gelöscht") : QStringLiteral(" Dialog abgebrochen"));
        QCOMPARE(listenEintraege(*f), geloescht ? QStringList{} : QStringList{"A~~~0"});
        QCOMPARE(element<QAction>(*f, "Loeschen")->isEnabled(), !geloescht);
    }

    void loeschen_Fehlschlag()
    {
        auto f = fenster({{"Tools", "A"}});
        const QString status = f->statusTextVon(0);
        // Removing the file behind the window's back makes the confirmed deletion fail. The window
        // must then keep its status text and leave "Löschen" enabled, not act as if the catalogue
        // had been deleted.
        QFile::remove(f->dateiName());
        m_dialoge.antworten = {Dialoge::Antwort::Ja};
        element<QAction>(*f, "Loeschen")->trigger();
        QCOMPARE(m_dialoge.letzteMeldung(), "Datei " + f->dateiName() + "\r konnte nicht gelöscht werden!");
        QCOMPARE(f->statusTextVon(0), status);
        QVERIFY(element<QAction>(*f, "Loeschen")->isEnabled());
    }
};

// The class is defined in a .cpp file, so the code moc generates for Q_OBJECT has to be included
// here, after the definition.
QTEST_MAIN(TestDateipflege)
#include "tst_dateipflege.moc"
