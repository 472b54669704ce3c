/*
 * Operates the message boxes and the file dialog as a user would and checks answers, looks, line
 * breaks, position, accessible names and the chosen path. The calls on QtDialoge return only when
 * their window has closed, so such a test first queues its action with sobaldOffen and then makes
 * the call. The action runs inside the window's own event loop and passes what it saw back through
 * captured references, which are checked afterwards. Tests of layout and text build a
 * Meldungsfenster directly instead and measure it against the primary screen.
 */
#include "ui/Meldungsfenster.h"
#include "ui/QtDialoge.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using Antwort = Dialoge::Antwort;
using Art = Dialoge::Art;
using Sorte = Meldungsfenster::Sorte;

// The test tables store these enums through Qt's meta type system. The declarations have to stand
// outside any namespace and ahead of the first addColumn or QFETCH that uses the types.
Q_DECLARE_METATYPE(Dialoge::Antwort)
Q_DECLARE_METATYPE(Dialoge::Art)
Q_DECLARE_METATYPE(Meldungsfenster::Sorte)

namespace {

// No Qt::Key has the value 0, so it can share the integer column with real keys.
const int Schliessfeld = 0; // in place of a key: the window's close box

// Acts on the modal window about to open, once it is active. Should it still be open a while
// later (it ignored what was done to it), it is hidden, so that the test fails instead of hanging.
void sobaldOffen(std::function<void(QWidget *)> handeln, bool *bliebOffen)
{
    // The zero timer fires only once an event loop runs, which is the one of the blocking call
    // that follows. Hence sobaldOffen must be called before the window is opened, and what it
    // captures must live until that call returns.
    QTimer::singleShot(0, qApp, [handeln, bliebOffen] {
        QWidget *fenster = QApplication::activeModalWidget();
        if (!fenster)
            return;
        // Started before the action, which may close the window. With the window as context object
        // the timer dies along with it, so the captured pointer is not used after a deletion.
        QTimer::singleShot(5000, fenster, [fenster, bliebOffen] {
            if (fenster->isVisible()) {
                *bliebOffen = true;
                // Hiding a modal QDialog ends its exec(), so the blocked call returns and the test
                // can look at the flag.
                fenster->hide();
            }
        });
        if (QTest::qWaitForWindowActive(fenster))
            handeln(fenster);
    });
}

// Where a key typed now would go.
QWidget *tastenZiel(QWidget *fenster)
{
    // A real keystroke reaches the focused child first and moves up to its parents only if
    // unhandled. Sending it straight to the window would pass over a focused button.
    return fenster->focusWidget() ? fenster->focusWidget() : fenster;
}

// Finds the label by its object name. Callers use the result unchecked, so the box must keep a
// label named "text".
QLabel *textfeld(const QWidget *box)
{
    return box->findChild<QLabel *>(QStringLiteral("text"));
}

// The texts come in the order of the child list, normally the order of creation, and with the & of
// their shortcut letters. Callers compare order as well as wording.
QStringList knopfTexte(const QWidget *box)
{
    QStringList texte;
    for (const QPushButton *knopf : box->findChildren<QPushButton *>())
        texte << knopf->text();
    return texte;
}

// Makes wrapped and unwrapped text comparable: a break takes the place of a blank between words
// but is an addition inside a long word, and both vanish here.
QString ohneLeerraum(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// A line as it would be had it taken on the next piece that cannot be broken: the next word,
// or with no `trenner` (a word wider than the line) the next letter.
QString mitNaechstemStueck(const QString &zeile, const QString &naechsteZeile, const QString &trenner)
{
    // With a blank as `trenner`, "Katalog0 Katalog1" followed by "Katalog2 Katalog3" gives
    // "Katalog0 Katalog1 Katalog2". Without one, only the first letter of the next line is added.
    if (trenner.isEmpty())
        return zeile + naechsteZeile.left(1);
    return zeile + trenner + naechsteZeile.section(trenner, 0, 0);
}

// Half of the full screen width, for example 960 of 1920 pixels. Areas reserved by the desktop
// count here, whereas the centring test uses the available area.
int halbeBildschirmbreite()
{
    return QGuiApplication::primaryScreen()->geometry().width() / 2;
}

// What the action reads from the box while it is open. The test holds no pointer to the box once
// the blocking call is over, so the values are copied out.
struct Befund {
    QString titel;
    QStringList knoepfe;
    QString vorgabe;
    QImage symbol;
    bool festeGroesse = false;
};

// Stopp goes through a call of its own that takes no Art; the other sorts go through meldung. The
// answer is dropped, since only the look of the box matters to the caller.
void zeigenUeber(QtDialoge &dialoge, Sorte sorte, const QString &text)
{
    switch (sorte) {
    case Sorte::Bestaetigung: dialoge.meldung(text, Art::Bestaetigung); break;
    case Sorte::Information: dialoge.meldung(text, Art::Information); break;
    case Sorte::Fehler: dialoge.meldung(text, Art::Fehler); break;
    case Sorte::Stopp: dialoge.stoppMeldung(text); break;
    }
}

} // namespace

// QtTest runs the private slots in the order declared and pairs a test with the slot of the same
// name plus _data, running it once per row of that table.
class TstMeldungsfenster : public QObject {
    Q_OBJECT

private slots:
    void tasten_data();
    void tasten();
    void aussehen_data();
    void aussehen();
    void zeilenumbruchAnCR_data();
    void zeilenumbruchAnCR();
    void umbruchBeiHalberBildschirmbreite_data();
    void umbruchBeiHalberBildschirmbreite();
    void mittigAufDemBildschirm_data();
    void mittigAufDemBildschirm();
    void barrierefrei();
    void dateiWaehlen_data();
    void dateiWaehlen();
};

void TstMeldungsfenster::tasten_data()
{
    QTest::addColumn<Art>("art");
    QTest::addColumn<int>("taste");
    QTest::addColumn<Qt::KeyboardModifiers>("zusatz");
    QTest::addColumn<Antwort>("erwartet");

    // The variable has the flags type of the column. A bare Qt::NoModifier is an enum value, and a
    // table row accepts only the exact column type.
    const Qt::KeyboardModifiers ohne = Qt::NoModifier;
    QTest::newRow("Bestätigung Enter") << Art::Bestaetigung << int(Qt::Key_Return) << ohne << Antwort::Ja;
    QTest::newRow("Bestätigung Esc") << Art::Bestaetigung << int(Qt::Key_Escape) << ohne << Antwort::Nein;
    QTest::newRow("Bestätigung J") << Art::Bestaetigung << int(Qt::Key_J) << ohne << Antwort::Ja;
    QTest::newRow("Bestätigung N") << Art::Bestaetigung << int(Qt::Key_N) << ohne << Antwort::Nein;
    QTest::newRow("Bestätigung Alt+J") << Art::Bestaetigung << int(Qt::Key_J) << Qt::KeyboardModifiers(Qt::AltModifier)
                                       << Antwort::Ja;
    QTest::newRow("Bestätigung Alt+N") << Art::Bestaetigung << int(Qt::Key_N) << Qt::KeyboardModifiers(Qt::AltModifier)
                                       << Antwort::Nein;
    // For a question, closing the window is not the same as Esc: Esc answers Nein, the close box
    // Abgebrochen. With the single OK button both give Ok.
    QTest::newRow("Bestätigung Schließfeld") << Art::Bestaetigung << Schliessfeld << ohne << Antwort::Abgebrochen;
    QTest::newRow("Information Enter") << Art::Information << int(Qt::Key_Return) << ohne << Antwort::Ok;
    QTest::newRow("Information Esc") << Art::Information << int(Qt::Key_Escape) << ohne << Antwort::Ok;
    QTest::newRow("Information Schließfeld") << Art::Information << Schliessfeld << ohne << Antwort::Ok;
    QTest::newRow("Fehler Enter") << Art::Fehler << int(Qt::Key_Return) << ohne << Antwort::Ok;
    QTest::newRow("Fehler Esc") << Art::Fehler << int(Qt::Key_Escape) << ohne << Antwort::Ok;
}

void TstMeldungsfenster::tasten()
{
    QFETCH(Art, art);
    QFETCH(int, taste);
    QFETCH(Qt::KeyboardModifiers, zusatz);
    QFETCH(Antwort, erwartet);

    bool bliebOffen = false;
    sobaldOffen(
        [taste, zusatz](QWidget *box) {
            if (taste == Schliessfeld)
                box->close();
            else
                QTest::keyClick(tastenZiel(box), Qt::Key(taste), zusatz);
        },
        &bliebOffen);
    QtDialoge dialoge(nullptr);
    const Antwort antwort = dialoge.meldung(QStringLiteral("Soll es weitergehen?"), art);

    // Checked ahead of the answer, which would mean nothing if the box had to be hidden by the
    // timer.
    QVERIFY2(!bliebOffen, "the box ignored the key");
    QCOMPARE(antwort, erwartet);
}

void TstMeldungsfenster::aussehen_data()
{
    QTest::addColumn<Sorte>("sorte");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QStringList>("knoepfe");
    QTest::addColumn<int>("symbol");

    const QStringList ok{QStringLiteral("OK")};
    QTest::newRow("Bestätigung") << Sorte::Bestaetigung << QStringLiteral("Bestätigung")
                                 << QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}
                                 << int(QStyle::SP_MessageBoxQuestion);
    QTest::newRow("Information") << Sorte::Information << QStringLiteral("Information") << ok
                                 << int(QStyle::SP_MessageBoxInformation);
    QTest::newRow("Fehler") << Sorte::Fehler << QStringLiteral("Fehler") << ok << int(QStyle::SP_MessageBoxCritical);
    // Same icon and button as Fehler; the title is what tells the two apart.
    QTest::newRow("Stopp") << Sorte::Stopp << QStringLiteral("Talmiro (TLM)") << ok
                           << int(QStyle::SP_MessageBoxCritical);
}

void TstMeldungsfenster::aussehen()
{
    QFETCH(Sorte, sorte);
    QFETCH(QString, titel);
    QFETCH(QStringList, knoepfe);
    QFETCH(int, symbol);

    Befund befund;
    bool bliebOffen = false;
    sobaldOffen(
        [&befund](QWidget *box) {
            befund.titel = box->windowTitle();
            befund.knoepfe = knopfTexte(box);
            for (const QPushButton *knopf : box->findChildren<QPushButton *>())
                if (knopf->isDefault())
                    befund.vorgabe = knopf->text();
            befund.symbol = box->findChild<QLabel *>(QStringLiteral("symbol"))->pixmap().toImage();
            // Equal minimum and maximum size means the user cannot resize the box.
            befund.festeGroesse = box->minimumSize() == box->maximumSize();
            // Esc closes a box of any sort, as the key table shows for those with an Art, so one
            // action serves all rows.
            QTest::keyClick(box, Qt::Key_Escape);
        },
        &bliebOffen);
    QtDialoge dialoge(nullptr);
    zeigenUeber(dialoge, sorte, QStringLiteral("Datei nicht gefunden"));

    QVERIFY(!bliebOffen);
    QCOMPARE(befund.titel, titel);
    QCOMPARE(befund.knoepfe, knoepfe);
    QCOMPARE(befund.vorgabe, knoepfe.first());
    QVERIFY(befund.festeGroesse);
    // The expected icon is drawn from the running style at that style's own size, so the
    // comparison holds on any desktop theme.
    QStyle *stil = QApplication::style();
    const int groesse = stil->pixelMetric(QStyle::PM_MessageBoxIconSize);
    const QImage erwartet = stil->standardIcon(QStyle::StandardPixmap(symbol)).pixmap(groesse).toImage();
    // Two null images compare equal, so without this check a missing icon on both sides would
    // pass.
    QVERIFY(!erwartet.isNull());
    QCOMPARE(befund.symbol, erwartet);
}

void TstMeldungsfenster::zeilenumbruchAnCR_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("gezeigt");

    // Each CR becomes one line feed: two in a row leave an empty line, and one at the end is kept.
    QTest::newRow("CR und zwei CR") << QStringLiteral("Datei existiert bereits!\r\rSoll Datei: a.tmd\rb")
                                    << QStringLiteral("Datei existiert bereits!\n\nSoll Datei: a.tmd\nb");
    QTest::newRow("CR am Ende") << QStringLiteral("Ende\r") << QStringLiteral("Ende\n");
    QTest::newRow("Auszeichnung bleibt Text")
        << QStringLiteral("<b>fett</b> &amp; <br>") << QStringLiteral("<b>fett</b> &amp; <br>");
}

void TstMeldungsfenster::zeilenumbruchAnCR()
{
    QFETCH(QString, text);
    QFETCH(QString, gezeigt);

    Meldungsfenster box(nullptr, Sorte::Information, text);
    const QLabel *feld = textfeld(&box);
    QCOMPARE(feld->text(), gezeigt);
    // Plain text format keeps QLabel from reading tags in a message, such as those of the last
    // row, as markup.
    QCOMPARE(feld->textFormat(), Qt::PlainText);
}

void TstMeldungsfenster::umbruchBeiHalberBildschirmbreite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trenner"); // between words; empty: one word only

    // 120 words joined by blanks make 1209 characters, and the single word below has 480 letters,
    // so that half a screen is too narrow for either.
    QStringList woerter;
    for (int i = 0; i < 120; ++i)
        woerter << QStringLiteral("Katalog%1").arg(i);
    QTest::newRow("Wörter") << woerter.join(QLatin1Char(' ')) << QStringLiteral(" ");
    QTest::newRow("ein langes Wort") << QStringLiteral("Katalogdatei").repeated(40) << QString();
}

void TstMeldungsfenster::umbruchBeiHalberBildschirmbreite()
{
    QFETCH(QString, text);
    QFETCH(QString, trenner);

    Meldungsfenster box(nullptr, Sorte::Bestaetigung, text);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QLabel *feld = textfeld(&box);
    const int grenze = halbeBildschirmbreite();
    const QFontMetrics masse(feld->font());
    // The breaks are real line feeds in the label's text, not wrapping done by QLabel while
    // painting, so the lines can be read back and measured.
    const QStringList zeilen = feld->text().split(QLatin1Char('\n'));

    // Without a second line, the check for early breaks in the loop would have nothing to test.
    QVERIFY(zeilen.size() > 1);
    QVERIFY(feld->width() <= grenze);
    QCOMPARE(ohneLeerraum(zeilen.join(QString())), ohneLeerraum(text));
    for (int i = 0; i < zeilen.size(); ++i) {
        QVERIFY2(masse.horizontalAdvance(zeilen[i]) <= grenze, qPrintable(zeilen[i]));
        // No line is broken earlier than needed: the next word (or letter) would not have fit.
        if (i + 1 < zeilen.size()) {
            QVERIFY(masse.horizontalAdvance(mitNaechstemStueck(zeilen[i], zeilen[i + 1], trenner)) > grenze);
        }
    }
}

void TstMeldungsfenster::mittigAufDemBildschirm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("mitEltern"); // an owner window off the centre does not move the box
    QTest::newRow("kurz") << QStringLiteral("Satz gelöscht") << false;
    QTest::newRow("lang") << QStringLiteral("Soll Datei wirklich gelöscht werden? ").repeated(12) << false;
    QTest::newRow("über Hauptfenster") << QStringLiteral("Satz gelöscht") << true;
}

void TstMeldungsfenster::mittigAufDemBildschirm()
{
    QFETCH(QString, text);
    QFETCH(bool, mitEltern);

    // Declared before the box, so it is destroyed after it. In the other order the parent would
    // delete a child that lives on the stack.
    QWidget hauptfenster;
    // Its centre is near (159, 109), so a box centred on its owner would miss the middle of a
    // usual screen by hundreds of pixels.
    hauptfenster.setGeometry(10, 10, 300, 200);
    if (mitEltern) {
        hauptfenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hauptfenster));
    }
    Meldungsfenster box(mitEltern ? &hauptfenster : nullptr, Sorte::Bestaetigung, text);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint mitte = QGuiApplication::primaryScreen()->availableGeometry().center();
    const QPoint abstand = box.frameGeometry().center() - mitte;
    // The frame, title bar included, is what has to be centred. Three pixels are allowed for
    // rounding and window borders.
    QVERIFY2(qAbs(abstand.x()) <= 3 && qAbs(abstand.y()) <= 3,
             qPrintable(QStringLiteral("off by %1,%2").arg(abstand.x()).arg(abstand.y())));
}

void TstMeldungsfenster::barrierefrei()
{
    Meldungsfenster box(nullptr, Sorte::Bestaetigung, QStringLiteral("Soll Datei: a.tmd\rerzeugt werden?"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QAccessibleInterface *fenster = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(fenster);
    // A screen reader gets the window title as the name of the box.
    QCOMPARE(fenster->text(QAccessible::Name), QStringLiteral("Bestätigung"));

    QStringList texte;
    QStringList knoepfe;
    for (int i = 0; i < fenster->childCount(); ++i) {
        const QAccessibleInterface *kind = fenster->child(i);
        if (kind->role() == QAccessible::StaticText)
            texte << kind->text(QAccessible::Name);
        else if (kind->role() == QAccessible::PushButton)
            knoepfe << kind->text(QAccessible::Name);
    }
    QVERIFY(texte.contains(QStringLiteral("Soll Datei: a.tmd\nerzeugt werden?")));
    // The names lack the & that the button texts carry. The extra parentheses keep the comma
    // inside the braces from splitting the macro's arguments.
    QCOMPARE(knoepfe, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}));
}

void TstMeldungsfenster::dateiWaehlen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("tippen"); // typed into the name field and Enter, else preset and accepted
    QTest::addColumn<bool>("annehmen");
    QTest::addColumn<QString>("vorhanden"); // a file there before, or empty
    QTest::addColumn<QString>("erwartet");  // relative to the dialog's folder; empty: nothing chosen

    QTest::newRow("gewählt") << "neu.tmd" << false << true << ""
                             << "neu.tmd";
    QTest::newRow("ohne Endung") << "neu" << false << true << ""
                                 << "neu.tmd";
    QTest::newRow("abgebrochen") << "neu.tmd" << false << false << "" << QString();
    QTest::newRow("getippt ohne Endung") << "neu" << true << true << ""
                                         << "neu.tmd";
    // On a case-sensitive file system the typed name finds the catalogue whose extension
    // differs only in case; a name that differs elsewhere stays a new file.
    QTest::newRow("getippt, neben katalog.TMD") << "katalog" << true << true << "katalog.TMD"
                                                << "katalog.TMD";
    QTest::newRow("mit Endung, neben katalog.TMD") << "katalog.tmd" << false << true << "katalog.TMD"
                                                   << "katalog.TMD";
    QTest::newRow("neben Katalog.TMD") << "katalog" << false << true << "Katalog.TMD"
                                       << "katalog.tmd";
    // Matching an existing file regardless of case is limited to the tmd extension: with txt, the
    // neighbour katalog.TXT is left alone and the given name stands.
    QTest::newRow("andere Endung") << "katalog.txt" << false << true << "katalog.TXT"
                                   << "katalog.txt";
    // The neighbour with the longer name is another catalogue, whatever the name completion
    // offers while typing.
    QTest::newRow("getippt, neben katalog.alt.tmd") << "katalog" << true << true << "katalog.alt.tmd"
                                                    << "katalog.tmd";
    QTest::newRow("getippt, neben katalog.alt.TMD") << "katalog" << true << true << "katalog.alt.TMD"
                                                    << "katalog.tmd";
}

// The file dialog as the commands run it: the full path chosen, and no popup of the dialog's
// name completion left over once it has closed (Qt may show it again after the folder was read).
void TstMeldungsfenster::dateiWaehlen()
{
    QFETCH(QString, name);
    QFETCH(bool, tippen);
    QFETCH(bool, annehmen);
    QFETCH(QString, vorhanden);
    QFETCH(QString, erwartet);

    // A fresh folder per row, deleted at the end, so the only possible neighbour is the one
    // created below.
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    if (!vorhanden.isEmpty()) {
        QFile datei(ordner.filePath(vorhanden));
        QVERIFY(datei.open(QIODevice::WriteOnly));
    }
    QFileDialog dialog(nullptr, QStringLiteral("Datei öffnen"), ordner.path());
    // Only Qt's own dialog has the child widgets that this test types into and inspects; a native
    // one would offer none.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("tmd"));
    if (!tippen)
        dialog.selectFile(name);

    bool bliebOffen = false;
    sobaldOffen(
        [annehmen, tippen, name](QWidget *fenster) {
            auto *offen = qobject_cast<QDialog *>(fenster); // accept() is public only here
            if (tippen) {
                auto *feld = offen->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                feld->setFocus();
                QTest::keyClicks(feld, name);
                QTest::keyClick(feld, Qt::Key_Return);
                // Enter has already run the dialog's own acceptance, so accept() must not follow.
                return;
            }
            annehmen ? offen->accept() : offen->reject();
        },
        &bliebOffen);
    QtDialoge dialoge(nullptr);
    const std::optional<QString> pfad = dialoge.dateiWaehlen(dialog);

    QVERIFY(!bliebOffen);
    if (erwartet.isEmpty()) {
        QVERIFY(!pfad);
    } else {
        QVERIFY(pfad);
        // cleanPath gives the expected path single separators, so that the comparison is about the
        // file and not about spelling.
        QCOMPARE(*pfad, QDir::cleanPath(ordner.path() + QLatin1Char('/') + erwartet));
    }
    // The dialog belongs to the test and outlives the call, so its completer can still be examined
    // and provoked here.
    auto *ergaenzung = dialog.findChild<QCompleter *>();
    QVERIFY(ergaenzung);
    QVERIFY(!ergaenzung->popup()->isVisible());
    // The completion showing its list late, once the folder was read: it closes at once.
    ergaenzung->setCompletionPrefix(QString());
    // An empty prefix matches every entry, so the list has something to show. Closing may need a
    // turn of the event loop, hence the waiting check that follows.
    ergaenzung->complete();
    QTRY_VERIFY(!ergaenzung->popup()->isVisible());
    QVERIFY(!QApplication::activePopupWidget());
}

// Widgets need a QApplication, which this macro creates. The moc output is included because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstMeldungsfenster)
#include "tst_meldungsfenster.moc"
