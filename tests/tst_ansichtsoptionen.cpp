#include "Fensterelement.h"
#include "Fensterzugriff.h"
#include "Katalogbau.h"
#include "TestDialoge.h"
#include "ui/DesktopShell.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

// The three view options of the menu "Optionen", the help command and the info command.

namespace {

// Records every argument the help command hands to the shell.
class AufzeichnendeShell : public TestShell {
public:
    // One call as the window made it. The owner is kept as a plain pointer, for comparison by
    // identity.
    struct Aufruf {
        QWidget *besitzer;
        QString aktion, dokument, parameter, verzeichnis;
        int anzeige;
    };
    QList<Aufruf> alle;

    int ausfuehren(QWidget *besitzer, const QString &aktion, const QString &dokument, const QString &parameter,
                   const QString &verzeichnis, int anzeige, const Rueckmeldung &gescheitert) override
    {
        // Recorded first, then passed on, so the result and the failure callback remain the
        // business of TestShell.
        alle.append({besitzer, aktion, dokument, parameter, verzeichnis, anzeige});
        return TestShell::ausfuehren(besitzer, aktion, dokument, parameter, verzeichnis, anzeige, gescheitert);
    }
};

// Remembers which dialog was shown.
class MerkendeDialoge : public TestDialoge {
public:
    // In the order shown, repeats included. The pointers are not owned.
    QList<QDialog *> gezeigt;
    void modalZeigen(QDialog &dialog) override
    {
        gezeigt.append(&dialog);
        TestDialoge::modalZeigen(dialog);
    }
};

// In panel order, 0 to 2, so two lists compare panel by panel.
QStringList statusTexte(const TTLM_Formular &f)
{
    return {f.statusTextVon(0), f.statusTextVon(1), f.statusTextVon(2)};
}

// Where every part of the window stands and whether it is seen.
struct Anblick {
    // The keys are widget addresses, so two snapshots can be compared only when both come from the
    // same living window. Each position is relative to the widget's parent.
    QHash<QWidget *, QRect> lagen;
    QHash<QWidget *, bool> sichtbar;
    // In the order "Ikons", "Volltextsuche", "StatusZeile"; the column "stelle" of the option test
    // indexes this list.
    QList<bool> haken;
    QSize groesse;
    QStringList status;

    static Anblick von(const TTLM_Formular &f)
    {
        Anblick a;
        for (QWidget *w : f.centralWidget()->findChildren<QWidget *>()) {
            // The named controls; the inner parts of the platform's controls are their own affair.
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            a.lagen.insert(w, w->geometry());
            // isVisibleTo asks whether the control would be seen if the window were, so a window
            // that is itself covered or not yet shown does not blur the answer.
            a.sichtbar.insert(w, w->isVisibleTo(&f));
        }
        a.haken = {element<QAction>(f, "Ikons")->isChecked(), element<QAction>(f, "Volltextsuche")->isChecked(),
                   element<QAction>(f, "StatusZeile")->isChecked()};
        a.groesse = f.size();
        a.status = statusTexte(f);
        return a;
    }
};

} // namespace

class TstAnsichtsoptionen : public QObject {
    Q_OBJECT

    QTemporaryDir m_ordner;

    QString katalog()
    {
        // Written anew at each call under one name, so a test starts from these two records
        // whatever ran before.
        const QString pfad = m_ordner.filePath(QStringLiteral("k.tmd"));
        katalogSchreiben(pfad, {{"Tools", "Editor"}, {"Spiele", "Schach"}});
        return pfad;
    }

    static void zeigen(TTLM_Formular &f)
    {
        f.show();
        // A window that does not become active gives a warning and the test goes on; checks that
        // depend on the focus may then fail for that reason.
        if (!QTest::qWaitForWindowActive(&f))
            qWarning("window did not become active");
    }

    // Tab pressed again and again from the list: the controls reached, in order, until the
    // focus is back on the list.
    static QStringList runde(bool rueckwaerts)
    {
        // The caller must put the focus on the list first. A full round ends there again, so a
        // second one can follow directly.
        QStringList besucht;
        // The bound ends the walk when Tab never returns to the list; the result then has 20 names
        // and fails the comparison with the expected order.
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, rueckwaerts ? Qt::ShiftModifier : Qt::NoModifier);
            besucht << fokusName();
            if (besucht.last() == QLatin1String("ListBoxProgrammName"))
                break;
        }
        return besucht;
    }

private slots:
    void ansichtsoption_data();
    void ansichtsoption();
    void suchfeldVersteckt_data();
    void suchfeldVersteckt();
    void statusTexteWaehrendVersteckt();
    void ohneWerkzeugleiste();
    void hilfe_data();
    void hilfe();
    void hilfeMitEchterShellOhneDokument();
    void info_data();
    void info();
};

void TstAnsichtsoptionen::ansichtsoption_data()
{
    QTest::addColumn<QString>("eintrag");
    QTest::addColumn<QString>("teil");
    // The position also serves as index into the check marks of a snapshot, so the rows must
    // follow the order in which Anblick::von() collects them.
    QTest::addColumn<int>("stelle"); // of the item in the menu "Optionen"
    QTest::newRow("Ikons") << "Ikons"
                           << "ButtonPanel" << 0;
    QTest::newRow("Volltextsuche") << "Volltextsuche"
                                   << "PanelVolltextsuche" << 1;
    QTest::newRow("StatusZeile") << "StatusZeile"
                                 << "StatusBar" << 2;
}

// Once hides exactly its part, unchecks its item and moves nothing; twice brings the window
// back to how it looked.
void TstAnsichtsoptionen::ansichtsoption()
{
    QFETCH(QString, eintrag);
    QFETCH(QString, teil);
    QFETCH(int, stelle);

    TestDialoge d;
    TestShell s;
    TTLM_Formular f(d, s);
    zeigen(f);
    auto *aktion = f.findChild<QAction *>(eintrag);
    QWidget *bereich = f.findChild<QWidget *>(teil);
    // Looked up by names from the table, and both pointers are used from here on.
    QVERIFY(aktion && bereich);
    const Anblick vorher = Anblick::von(f);
    // The whole window as drawn before, for the pixel comparison after the second trigger.
    const QImage bildVorher = f.grab().toImage();
    // The test relies on all three parts being shown at the start. The extra parentheses keep the
    // commas of the braces from splitting the macro's arguments.
    QCOMPARE(vorher.haken, (QList<bool>{true, true, true}));

    aktion->trigger();
    const Anblick versteckt = Anblick::von(f);
    QVERIFY(!bereich->isVisibleTo(&f));
    // The expected marks are the old ones with a single entry cleared: for "stelle" 1 that is
    // true, false, true.
    QList<bool> haken = vorher.haken;
    haken[stelle] = false;
    QCOMPARE(versteckt.haken, haken);
    QCOMPARE(versteckt.groesse, vorher.groesse);
    // Positions must agree for the hidden controls as well, so hiding must not make a layout close
    // the gap.
    QCOMPARE(versteckt.lagen, vorher.lagen);
    QCOMPARE(versteckt.status, vorher.status);
    for (auto it = vorher.sichtbar.cbegin(); it != vorher.sichtbar.cend(); ++it) {
        // isAncestorOf does not count the widget itself, so the area is compared separately. A
        // control that was hidden before must still be hidden.
        const bool imBereich = it.key() == bereich || bereich->isAncestorOf(it.key());
        QVERIFY2(versteckt.sichtbar.value(it.key()) == (it.value() && !imBereich),
                 qPrintable(it.key()->objectName() + QLatin1Char(' ') + it.key()->metaObject()->className()));
    }
    // The freed area shows the window's background.
    QCoreApplication::processEvents();
    const QImage bild = f.centralWidget()->grab().toImage();
    const QRgb grund = f.centralWidget()->palette().color(QPalette::Window).rgb();
    // The rectangle is read as coordinates of the central widget, which is right for an area that
    // is its direct child.
    const QRect frei = bereich->geometry();
    // Every second pixel in both directions is tested. Points where childAt finds a control that
    // is still shown are passed over, as a caption may lie within the area.
    for (int y = frei.top(); y <= frei.bottom(); y += 2)
        for (int x = frei.left(); x <= frei.right(); x += 2)
            if (!f.centralWidget()->childAt(x, y) && bild.pixel(x, y) != grund)
                QFAIL(qPrintable(QStringLiteral("%1,%2 is not background").arg(x).arg(y)));

    aktion->trigger();
    const Anblick nachher = Anblick::von(f);
    QCOMPARE(nachher.haken, vorher.haken);
    QCOMPARE(nachher.lagen, vorher.lagen);
    QCOMPARE(nachher.sichtbar, vorher.sichtbar);
    QCOMPARE(nachher.groesse, vorher.groesse);
    QCOMPARE(nachher.status, vorher.status);
    QCoreApplication::processEvents();
    // Catches what the snapshot cannot, such as a changed stacking order or a control that was not
    // repainted.
    QCOMPARE(f.grab().toImage(), bildVorher);
}

void TstAnsichtsoptionen::suchfeldVersteckt_data()
{
    QTest::addColumn<QString>("suchtext");
    // The text decides whether the search button is enabled, and with it whether Tab stops there
    // once the panel is back.
    QTest::newRow("text, Suche enabled") << "Editor";
    QTest::newRow("empty, Suche disabled") << "";
}

// With the search panel hidden, Tab passes over the search field and "Suche"; shown again,
// both are as they were.
void TstAnsichtsoptionen::suchfeldVersteckt()
{
    QFETCH(QString, suchtext);
    TestDialoge d;
    TestShell s;
    TTLM_Formular f(d, s);
    f.katalogOeffnen(katalog());
    zeigen(f);
    element<QLineEdit>(f, "EditSuchText")->setText(suchtext);
    QVERIFY(element<QLineEdit>(f, "EditSuchText")->isEnabled());
    // Kept for the time after the panel returns, when the button must be in the same state.
    const bool sucheFrei = element<QPushButton>(f, "ButtonSuche")->isEnabled();
    QCOMPARE(sucheFrei, !suchtext.isEmpty());
    element<QListView>(f, "ListBoxProgrammName")->setFocus();

    // The order expected from the list onwards, with neither "EditSuchText" nor "ButtonSuche". It
    // ends with the list, since runde() records the control that closes the round.
    const QStringList ohneSuche = {"ComboBoxKategorie",
                                   "Kategorie",
                                   "ProgrammName",
                                   "Beschreibung",
                                   "Betriebssystem",
                                   "Version",
                                   "Quelle",
                                   "Preis",
                                   "Datum",
                                   "Satz_Neu",
                                   "Baum",
                                   "ListBoxProgrammName"};
    element<QAction>(f, "Volltextsuche")->trigger();
    // Hiding the panel must not move the focus, and the round below starts from the list.
    QCOMPARE(fokusName(), QStringLiteral("ListBoxProgrammName"));
    QCOMPARE(runde(false), ohneSuche);
    // Backwards the list still comes last, so it is taken off, the other eleven names are reversed
    // and it is added again: "Baum", "Satz_Neu" and so on to "ComboBoxKategorie", then the list.
    QStringList zurueck = ohneSuche;
    zurueck.removeLast();
    std::reverse(zurueck.begin(), zurueck.end());
    zurueck << QStringLiteral("ListBoxProgrammName");
    QCOMPARE(runde(true), zurueck);

    element<QAction>(f, "Volltextsuche")->trigger();
    QVERIFY(element<QLineEdit>(f, "EditSuchText")->isVisible());
    QCOMPARE(element<QLineEdit>(f, "EditSuchText")->text(), suchtext);
    QVERIFY(element<QLineEdit>(f, "EditSuchText")->isEnabled());
    QCOMPARE(element<QPushButton>(f, "ButtonSuche")->isEnabled(), sucheFrei);
    const QStringList mitSuche = runde(false);
    // The second stop of the round, right after the first control following the list.
    QCOMPARE(mitSuche.value(1), QStringLiteral("EditSuchText"));
    // Tab passes over a disabled button, so "ButtonSuche" appears in the round exactly when it was
    // enabled at the start.
    QCOMPARE(mitSuche.contains(QStringLiteral("ButtonSuche")), sucheFrei);
}

// A command run while the status line is hidden still writes its texts; they show when the
// status line returns.
void TstAnsichtsoptionen::statusTexteWaehrendVersteckt()
{
    TestDialoge d;
    TestShell s;
    TTLM_Formular f(d, s);
    zeigen(f);
    // Read before the command, to show later that opening a file leaves the third panel alone.
    const QString startZeit = f.statusTextVon(2);
    element<QAction>(f, "StatusZeile")->trigger();
    QVERIFY(!element<QStatusBar>(f, "StatusBar")->isVisible());
    const QString pfad = katalog();
    // The path the open command is to receive from the dialogs; the file name checked below
    // confirms that it arrived.
    d.dateien = {pfad};
    element<QAction>(f, "Oeffnen")->trigger();
    QCOMPARE(f.dateiName(), pfad);

    element<QAction>(f, "StatusZeile")->trigger();
    QVERIFY(element<QStatusBar>(f, "StatusBar")->isVisible());
    const QList<QLabel *> panels = {f.findChild<QLabel *>("StatusPanel0"), f.findChild<QLabel *>("StatusPanel1"),
                                    f.findChild<QLabel *>("StatusPanel2")};
    // The pointers are checked here before their texts are read.
    for (QLabel *p : panels)
        QVERIFY(p && p->isVisible());
    QCOMPARE(panels.at(0)->text(), QStringLiteral(" Datei geöffnet"));
    // Only the beginning is fixed, so further text may follow the path.
    QVERIFY2(panels.at(1)->text().startsWith(QStringLiteral(" Datei: ") + pfad), qPrintable(panels.at(1)->text()));
    QCOMPARE(panels.at(2)->text(), startZeit);
}

// With the tool strip hidden the four column captions stay, in front; the rule between them
// goes with the strip, and its commands stay in the menus.
void TstAnsichtsoptionen::ohneWerkzeugleiste()
{
    TestDialoge d;
    AufzeichnendeShell s;
    TTLM_Formular f(d, s);
    zeigen(f);
    element<QAction>(f, "Ikons")->trigger();
    for (QLabel *kopf : {element<QLabel>(f, "PanelBaum"), element<QLabel>(f, "PanelAuswahlKategorie"),
                         element<QLabel>(f, "PanelStruktur"), element<QLabel>(f, "PanelDatensatz")}) {
        QVERIFY(kopf->isVisible());
        // The topmost control at the caption's centre must be the caption itself; being visible
        // would not rule out that something covers it.
        QCOMPARE(f.centralWidget()->childAt(kopf->geometry().center()), kopf);
    }
    for (QLabel *strich :
         {element<QLabel>(f, "LabelStrich1"), element<QLabel>(f, "LabelStrich2"), element<QLabel>(f, "LabelStrich3")})
        QVERIFY(!strich->isVisible());
    for (QAction *a : {element<QAction>(f, "Neu"), element<QAction>(f, "Oeffnen"), element<QAction>(f, "Beenden"),
                       element<QAction>(f, "TLMHilfe"), element<QAction>(f, "Info")})
        QVERIFY(a->isEnabled() && a->isVisible());
    // One command is actually run with the strip hidden, to show that its menu action still
    // reaches the shell.
    element<QAction>(f, "TLMHilfe")->trigger();
    QCOMPARE(s.alle.size(), 1);
}

void TstAnsichtsoptionen::hilfe_data()
{
    // Each row sets who starts the command, what the shell returns, which documents exist, and
    // then the document and the outcome to expect.
    QTest::addColumn<bool>("knopf"); // the tool strip button, else the menu item
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<bool>("mitKatalog");
    QTest::addColumn<bool>("chmDa");         // TLM.chm in the current folder
    QTest::addColumn<bool>("eigeneHilfe");   // the program's own help document known
    QTest::addColumn<bool>("spaeterFehler"); // the opener fails after the call returned
    QTest::addColumn<QString>("dokument");   // "" for the own help document
    QTest::addColumn<bool>("fehler");
    const QString chm = QStringLiteral("TLM.chm");
    // clang-format off
    QTest::newRow("menu, 32 fails") << false << 32 << false << false << false << false << chm << true;
    // Together with the row above this marks the limit: 32 is the highest result that counts as a
    // failure, 33 the lowest that counts as success.
    QTest::newRow("menu, 33 succeeds") << false << 33 << false << false << false << false << chm << false;
    QTest::newRow("menu, 0 fails") << false << 0 << false << false << false << false << chm << true;
    QTest::newRow("button, 32 fails") << true << 32 << false << false << false << false << chm << true;
    QTest::newRow("button, 33 succeeds") << true << 33 << false << false << false << false << chm << false;
    QTest::newRow("button, catalogue open, 2 fails") << true << 2 << true << false << false << false << chm << true;
    QTest::newRow("menu, catalogue open, 42 succeeds") << false << 42 << true << false << false << false << chm << false;
    // Both documents are available here, so the row settles which one is preferred.
    QTest::newRow("TLM.chm present comes first") << false << 42 << false << true << true << false << chm << false;
    QTest::newRow("no TLM.chm: own help") << false << 42 << false << false << true << false << "" << false;
    QTest::newRow("own help refused") << true << 2 << false << false << true << false << "" << true;
    // The call itself returns 42, a success; the error comes solely from the callback used later.
    QTest::newRow("TLM.chm, opener fails later") << false << 42 << false << true << true << true << chm << true;
    QTest::newRow("own help, opener fails later") << true << 42 << true << false << true << true << "" << true;
    // clang-format on
}

// The shell is asked to open the bare "TLM.chm" for the window when it is in the current folder
// or no help of the program's own is known, else that help; 32 or less is a failure, and so
// is an opener that fails afterwards, shown in the error box alone.
void TstAnsichtsoptionen::hilfe()
{
    QFETCH(bool, knopf);
    QFETCH(int, ergebnis);
    QFETCH(bool, mitKatalog);
    QFETCH(bool, chmDa);
    QFETCH(bool, eigeneHilfe);
    QFETCH(bool, spaeterFehler);
    QFETCH(QString, dokument);
    QFETCH(bool, fehler);

    // An empty folder as current directory, so that chmDa alone decides whether "TLM.chm" is found
    // there.
    QTemporaryDir arbeitsordner;
    const QString vorher = QDir::currentPath();
    QVERIFY(QDir::setCurrent(arbeitsordner.path()));
    // A failed check returns from the function at once, hence a guard. It is declared after the
    // folder and therefore runs before it is removed, so the process does not stand in a directory
    // being deleted.
    auto zurueck = qScopeGuard([&vorher] { QDir::setCurrent(vorher); });
    if (chmDa) {
        // The file stays empty: its presence is what the row needs, since the recording shell
        // stands in for the opener.
        QFile chm(QStringLiteral("TLM.chm"));
        QVERIFY(chm.open(QIODevice::WriteOnly));
    }
    const QString eigene = m_ordner.filePath(QStringLiteral("TLM-Hilfe.html"));
    // The table marks the program's own help by an empty text; here it becomes the path that the
    // call is expected to carry.
    if (dokument.isEmpty())
        dokument = eigene;

    TestDialoge d;
    AufzeichnendeShell s;
    s.ergebnis = ergebnis;
    TTLM_Formular f(d, s);
    if (eigeneHilfe)
        f.setzeEigeneHilfe(eigene);
    if (mitKatalog)
        f.katalogOeffnen(katalog());
    zeigen(f);
    // Status, list and file name are taken before the command and compared at the end, since help
    // must change none of them.
    const QStringList status = statusTexte(f);
    const QStringList liste = listenEintraege(f);
    const QString datei = f.dateiName();

    if (knopf)
        QTest::mouseClick(element<QToolButton>(f, "SpeedButtonHilfe"), Qt::LeftButton);
    else
        element<QAction>(f, "TLMHilfe")->trigger();

    // Exactly one call, also where it fails: a refused document is not followed by an attempt with
    // the other.
    QCOMPARE(s.alle.size(), 1);
    const AufzeichnendeShell::Aufruf &a = s.alle.first();
    QCOMPARE(a.besitzer, &f);
    QCOMPARE(a.aktion, QStringLiteral("open"));
    QCOMPARE(a.dokument, dokument);
    QVERIFY(a.parameter.isEmpty());
    QVERIFY(a.verzeichnis.isEmpty());
    QCOMPARE(a.anzeige, int(Shell::Normal));
    // First no message, as the call itself succeeded, then the kept callback is run by hand to
    // play an opener that fails after returning.
    if (spaeterFehler) {
        QVERIFY(d.meldungen.isEmpty());
        QVERIFY(s.spaeterGescheitert);
        s.spaeterGescheitert();
    }

    // One box at most, whether the failure came from the result or from the callback.
    QCOMPARE(d.meldungen.size(), fehler ? 1 : 0);
    if (fehler) {
        QCOMPARE(d.meldungen.first().text, QStringLiteral("Fehler beim Anzeigen Hilfe TLM"));
        QCOMPARE(d.meldungen.first().art, Dialoge::Art::Fehler);
    }
    QVERIFY(d.stopps.isEmpty());
    QCOMPARE(statusTexte(f), status);
    QCOMPARE(listenEintraege(f), liste);
    QCOMPARE(f.dateiName(), datei);
}

// The desktop shell looks for the document where the process stands; without it there, the
// error box.
void TstAnsichtsoptionen::hilfeMitEchterShellOhneDokument()
{
    QTemporaryDir woanders;
    const QString vorher = QDir::currentPath();
    // The fresh folder is empty and no help of the program's own is set on the window, so the
    // command has nothing to open.
    QVERIFY(QDir::setCurrent(woanders.path()));
    TestDialoge d;
    DesktopShell s;
    TTLM_Formular f(d, s);
    zeigen(f);
    const QStringList status = statusTexte(f);
    element<QAction>(f, "TLMHilfe")->trigger();
    // Put back right after the command and ahead of the checks, because a failing check would
    // leave the function before a later restore.
    QDir::setCurrent(vorher);

    // The message must be there as soon as the command returns, for no events are processed in
    // between.
    QCOMPARE(d.meldungen.size(), 1);
    QCOMPARE(d.meldungen.first().text, QStringLiteral("Fehler beim Anzeigen Hilfe TLM"));
    QCOMPARE(d.meldungen.first().art, Dialoge::Art::Fehler);
    QCOMPARE(statusTexte(f), status);
}

void TstAnsichtsoptionen::info_data()
{
    QTest::addColumn<bool>("knopf");
    QTest::addColumn<bool>("mitKatalog");
    QTest::addColumn<bool>("spaet"); // the dialog made when first shown, as the program does
    QTest::newRow("menu") << false << false << false;
    QTest::newRow("button") << true << false << false;
    QTest::newRow("button, catalogue open") << true << true << false;
    QTest::newRow("menu, made when first shown") << false << false << true;
    QTest::newRow("button, catalogue open, made when first shown") << true << true << true;
}

// Each info command shows the one info dialog modally, and nothing else.
void TstAnsichtsoptionen::info()
{
    QFETCH(bool, knopf);
    QFETCH(bool, mitKatalog);
    QFETCH(bool, spaet);

    MerkendeDialoge d;
    TestShell s;
    TTLM_Formular f(d, s);
    // On the stack although it has a parent: declared after the window, it is destroyed first and
    // leaves the parent's list of children, so the window does not delete it again.
    QDialog infoForm(&f);
    // Counts the calls of the function handed over below; it stays 0 in the rows that pass a
    // finished dialog.
    int gebaut = 0;
    if (spaet)
        f.setzeInfoForm([&]() -> QDialog * {
            ++gebaut;
            return &infoForm;
        });
    else
        f.setzeInfoForm(&infoForm);
    if (mitKatalog)
        f.katalogOeffnen(katalog());
    zeigen(f);
    // Neither opening a catalogue nor showing the window may build the dialog ahead of its first
    // use.
    QCOMPARE(gebaut, 0);
    const QStringList status = statusTexte(f);

    // The second round shows whether the dialog built in the first is used again.
    for (int mal = 1; mal <= 2; ++mal) {
        if (knopf)
            QTest::mouseClick(element<QToolButton>(f, "SpeedButtonInfo"), Qt::LeftButton);
        else
            element<QAction>(f, "Info")->trigger();
        QCOMPARE(d.modalGezeigt, mal);
    }
    // The same address twice, so a second dialog made for the repeat would be noticed.
    QCOMPARE(d.gezeigt, (QList<QDialog *>{&infoForm, &infoForm}));
    QCOMPARE(gebaut, spaet ? 1 : 0); // once, and kept
    QVERIFY(d.meldungen.isEmpty());
    QVERIFY(d.stopps.isEmpty());
    QCOMPARE(statusTexte(f), status);
    // The shell is checked as well, since the info command has no document to open.
    QVERIFY(s.aufrufe.isEmpty());
}

QTEST_MAIN(TstAnsichtsoptionen)
#include "tst_ansichtsoptionen.moc"
