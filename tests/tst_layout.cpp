/*
 * These tests open the main window afresh in each test function, or for each data row of one, and
 * compare what it shows and how it reacts with fixed expectations. Functions ending in _data fill
 * tables; the function of the same name without that ending reads one row through QFETCH and runs
 * once per row. Controls are found by object name, so a renamed control breaks its lookup as well
 * as its row. The window lives in a local smart pointer and is gone when the test function
 * returns, while the dialog and shell doubles and the temporary folder belong to the test object
 * and are shared by the tests.
 */
#include "Fensterelement.h"
#include "Fensterzugriff.h"
#include "Katalogbau.h"
#include "TestDialoge.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QFrame>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOption>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QWheelEvent>

#include <limits>

#include <memory>

// The main window as it stands right after start, checked control by control against the
// layout written out here by hand.

namespace {

// What the user reads on a control: caption, text or the memo's plain text.
QString beschriftung(const QWidget *w)
{
    // The casts do not compete, since none of these classes derives from another one in the chain.
    // QAbstractButton covers push buttons and tool buttons alike, and a picture button yields its
    // empty text.
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *m = qobject_cast<const QPlainTextEdit *>(w))
        return m->toPlainText();
    // For an editable selector this is the text in its edit part, which need not be one of its
    // entries.
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    // A plain frame, the tree, the list and the status bar end here, so their rows expect an empty
    // text.
    return {};
}

// The tooltip a resting mouse shows at the middle of `w`: the event goes to the innermost
// widget there, as the platform sends it.
// On a container the mouse rests on a spot between its controls.
QString gezeigterHinweis(QWidget *w)
{
    QPoint stelle = w->rect().center();
    // The class name is compared exactly because QLabel derives from QFrame, and a cast would
    // catch the caption panels too. The loop walks down the middle column until no child is hit.
    // PanelVolltextsuche, 193 x 81, has its centre at (96, 40), inside the search field, so the
    // spot becomes (96, 1) above its controls. ButtonPanel has no child at its centre and keeps
    // it.
    if (qstrcmp(w->metaObject()->className(), "QFrame") == 0)
        for (int y = 1; y < w->height() - 1 && w->childAt(stelle); ++y)
            stelle = QPoint(w->width() / 2, y);
    // childAt gives null where no child lies, and then the widget itself receives the event. For
    // the tree and the list the hit is the inner viewport, not the control.
    QWidget *ziel = w->childAt(stelle);
    if (!ziel)
        ziel = w;
    // The event carries the point twice, relative to the receiver and on the screen. Both come
    // from the same spot, as a widget may look at either one.
    const QPoint punkt = ziel->mapFrom(w, stelle);
    QToolTip::hideText();
    QHelpEvent ereignis(QEvent::ToolTip, punkt, ziel->mapToGlobal(punkt));
    // QApplication passes an unanswered tooltip event on to the parent widget. This is how a child
    // without a tooltip of its own comes to show the one of its container.
    QApplication::sendEvent(ziel, &ereignis);
    // A tip that is not visible counts as empty text, so a row can expect that nothing shows.
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
}

// A capital I has a plain stem in a sans-serif font; serifs widen it at its foot.
bool ohneSerifen(QFont schrift)
{
    // The size is set in pixels, not points, so the limits further down hold at any screen
    // resolution.
    schrift.setPixelSize(120);
    QImage bild(200, 200, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter maler(&bild);
    maler.setFont(schrift);
    maler.setPen(Qt::black);
    // The point given is the left end of the baseline. The letter stands on row 160 and grows
    // upwards, with white space left around it for wide serifs.
    maler.drawText(60, 160, QStringLiteral("I"));
    maler.end();
    // Width of the ink in one row, from the first dark pixel to the last, both included: dark from
    // 70 to 82 gives 13. Gaps in between count as ink, and a row without ink gives 0.
    auto breite = [&bild](int y) {
        int links = -1, rechts = -1;
        for (int x = 0; x < bild.width(); ++x)
            if (qGray(bild.pixel(x, y)) < 128) {
                if (links < 0)
                    links = x;
                rechts = x;
            }
        return links < 0 ? 0 : rechts - links + 1;
    };
    // First and last row with ink, which bound the letter from top to foot.
    int oben = -1, unten = -1;
    for (int y = 0; y < bild.height(); ++y)
        if (breite(y) > 0) {
            if (oben < 0)
                oben = y;
            unten = y;
        }
    // A letter that was not drawn, or came out too low to measure, counts as a failure. Otherwise
    // a missing glyph could pass as sans-serif.
    if (oben < 0 || unten - oben < 40)
        return false;
    const int stamm = breite((oben + unten) / 2);
    // Measured two rows above the lowest ink, so a blurred bottom edge does not distort the width.
    // Two extra pixels are tolerated: a stem of 12 passes with a foot of 13 and fails with one of
    // 50.
    const int fuss = breite(unten - 2);
    return stamm > 0 && fuss <= stamm + 2;
}

// Renders an icon at 16 x 16 in one fixed pixel format. Two QImages of different formats compare
// as unequal even when they look the same, so pictures to be compared go through here.
QImage bildVon(const QIcon &icon, QIcon::Mode modus = QIcon::Normal)
{
    return icon.pixmap(QSize(16, 16), modus).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Qt Test calls the private slots in the order of their declaration and pairs each with its _data
// slot by name. A new test must therefore be declared among the slots, and its table must carry
// exactly its name plus _data.
class TstLayout : public QObject {
    Q_OBJECT

    TestDialoge m_dialoge;
    TestShell m_shell;
    // Lives as long as the test object, so a catalogue file stays in place while a window works on
    // it. The folder is removed together with the object.
    QTemporaryDir m_ordner;

    // Hands the caller a window that is shown and normally active, which the focus and key tests
    // rely on. If it does not become active in time, only a warning is logged and the test goes
    // on. The window refers to the dialog and shell doubles of this object and must not outlive
    // it.
    std::unique_ptr<TTLM_Formular> gezeigtesFenster()
    {
        auto f = std::make_unique<TTLM_Formular>(m_dialoge, m_shell);
        f->show();
        if (!QTest::qWaitForWindowActive(f.get()))
            qWarning("window did not become active");
        return f;
    }

    // The same on a catalogue of `saetze`, opened as "Öffnen..." opens it.
    std::unique_ptr<TTLM_Formular> gezeigtesFenster(const QList<Testsatz> &saetze)
    {
        // The file has to be written before the window opens it. The window itself is shown empty
        // first and loads the catalogue afterwards, so a test using this sees the state after an
        // opening, not after a start.
        const QString pfad = m_ordner.filePath(QStringLiteral("k.tmd"));
        katalogSchreiben(pfad, saetze);
        auto f = gezeigtesFenster();
        f->katalogOeffnen(pfad);
        return f;
    }

private slots:
    void steuerelemente_data();
    void steuerelemente();
    void anfangsinhalte();
    void menue_data();
    void menue();
    void menueHinweiseNirgendsGezeigt();
    void disketteZeigtZweitbildNurAmKnopf();
    void gesperrteKnoepfeGrau();
    void bilderBeiDoppelterDichte();
    void Fokusreihenfolge_data();
    void Fokusreihenfolge();
    void fenster();
    void schrift();
    void stapelung();
    void strichVerbindetUeberschriften();
    void auswahlOeffnetNurMitPfeil();
    void auswahlTippenOhneWirkung();
    void listeRolltNichtSeitwaerts();
    void baumUndListe();
    void baumZeichnetLinien_data();
    void baumZeichnetLinien();
    void fokusSichtbar_data();
    void fokusSichtbar();
    void tastatur_data();
    void tastatur();
    void memo();
    void tippenEndetAnGrenze_data();
    void tippenEndetAnGrenze();
    void statusZeile();
    void dateiDialoge_data();
    void dateiDialoge();
};

// One row per named control, 44 in all, and the row name is the object name by which
// steuerelemente() finds it. Positions count from the container in the second column, not from the
// window frame. The enabled states are those without an open catalogue.
void TstLayout::steuerelemente_data()
{
    QTest::addColumn<QString>("klasse");
    QTest::addColumn<QString>("behaelter"); // "" for the window
    QTest::addColumn<QRect>("lage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hinweis");
    QTest::addColumn<QString>("gezeigt"); // the tooltip that shows
    QTest::addColumn<bool>("frei");       // enabled
    QTest::addColumn<bool>("fokus");      // can take the keyboard focus
    QTest::addColumn<QString>("schrift"); // "" window font, "fett" bold, "system" the status bar's own
    QTest::addColumn<int>("hoechstens");  // most characters of an edit field, 0 where none applies

    const QString leer;
    const QString bp = QStringLiteral("ButtonPanel");
    const QString vs = QStringLiteral("PanelVolltextsuche");
    // The return type is spelled out because a plain lambda would deduce a value, and QTestData
    // cannot be copied. Only the reference lets the values be streamed into the row that newRow
    // made.
    auto zeile = [](const char *name) -> QTestData & { return QTest::newRow(name); };

    // clang-format off
    zeile("ButtonPanel") << "QFrame" << leer << QRect(0, 0, 753, 81) << "" << "" << "" << true << false << "" << 0;
    // The left group stands 32 pixels apart: 8, 40, 72, 104, 136. No button of the strip takes the
    // keyboard focus.
    zeile("SpeedButtonNeu") << "QToolButton" << bp << QRect(8, 8, 23, 22) << "" << "Datei Neu" << "Datei Neu" << true << false << "" << 0;
    zeile("SpeedButtonOeffnen") << "QToolButton" << bp << QRect(40, 8, 23, 22) << "" << "Datei Öffnen..." << "Datei Öffnen..." << true << false << "" << 0;
    // A disabled button still shows its tooltip, because Qt withholds input events from a disabled
    // widget but not this one.
    zeile("SpeedButtonSpeichern") << "QToolButton" << bp << QRect(72, 8, 23, 22) << "" << "Datei Speichern" << "Datei Speichern" << false << false << "" << 0;
    zeile("SpeedButtonSpeichernUnter") << "QToolButton" << bp << QRect(104, 8, 23, 22) << "" << "Datei Speichern unter..." << "Datei Speichern unter..." << false << false << "" << 0;
    zeile("SpeedButtonLoeschen") << "QToolButton" << bp << QRect(136, 8, 23, 22) << "" << "Datei Löschen" << "Datei Löschen" << false << false << "" << 0;
    zeile("SpeedButtonHilfe") << "QToolButton" << bp << QRect(632, 8, 23, 22) << "" << "Hilfe TLM-Hilfe" << "Hilfe TLM-Hilfe" << true << false << "" << 0;
    zeile("SpeedButtonInfo") << "QToolButton" << bp << QRect(664, 8, 23, 22) << "" << "Hilfe Info..." << "Hilfe Info..." << true << false << "" << 0;
    zeile("SpeedButtonBeenden") << "QToolButton" << bp << QRect(720, 8, 23, 22) << "" << "Datei Beenden" << "Datei Beenden" << true << false << "" << 0;
    // Position and width matter together here: the label covers 200 to 217, while the caption to
    // its left ends at 200 and the next one starts at 216. strichVerbindetUeberschriften() depends
    // on these overlaps.
    zeile("LabelStrich1") << "QLabel" << bp << QRect(200, 56, 18, 13) << "___" << "" << "" << true << false << "" << 0;
    zeile("LabelStrich2") << "QLabel" << bp << QRect(408, 56, 36, 13) << "______" << "" << "" << true << false << "" << 0;
    zeile("LabelStrich3") << "QLabel" << bp << QRect(536, 56, 12, 13) << "__" << "" << "" << true << false << "" << 0;

    // The captions lie within the area of the tool strip but are children of the central widget,
    // hence the empty container. Their place in front of the strip is checked in stapelung().
    zeile("PanelBaum") << "QLabel" << leer << QRect(16, 56, 185, 17) << "Baumstruktur Kategorie" << "" << "" << true << false << "fett" << 0;
    zeile("PanelAuswahlKategorie") << "QLabel" << leer << QRect(216, 56, 193, 17) << "Kategorie / Suchtext" << "" << "" << true << false << "fett" << 0;
    zeile("PanelStruktur") << "QLabel" << leer << QRect(440, 56, 97, 17) << "Struktur" << "" << "" << true << false << "fett" << 0;
    zeile("PanelDatensatz") << "QLabel" << leer << QRect(544, 56, 193, 17) << "Datensatz" << "" << "" << true << false << "fett" << 0;

    // Disabled at start and yet marked as taking the focus: that column reads the focus policy,
    // which does not change when a control is disabled.
    zeile("Baum") << "QTreeView" << leer << QRect(16, 88, 185, 401) << "" << "" << "" << false << true << "" << 0;
    zeile("ComboBoxKategorie") << "QComboBox" << leer << QRect(216, 88, 209, 21) << "Alles" << "Auswahl Kategorie" << "Auswahl Kategorie" << true << true << "" << 0;
    // Starts at the same corner as the selector but is 16 pixels narrower, 193 against 209, so it
    // hides all of the selector except the arrow.
    zeile("PanelOverKategorie") << "QLabel" << leer << QRect(216, 88, 193, 25) << "Alles" << "gewählte Kategorie" << "gewählte Kategorie" << true << false << "" << 0;
    zeile("PanelAuswahlProgrammName") << "QLabel" << leer << QRect(216, 120, 193, 17) << "Auswahl Programmname" << "" << "" << true << false << "fett" << 0;
    // The class name is that of the actual object, here a class of the program. Elsewhere the same
    // control is addressed as a QListView.
    zeile("ListBoxProgrammName") << "Namensliste" << leer << QRect(216, 144, 193, 249) << "" << "" << "" << true << true << "" << 0;
    zeile("PanelVolltextsuche") << "QFrame" << leer << QRect(216, 408, 193, 81) << "" << "Volltextsuche" << "Volltextsuche" << true << false << "" << 0;
    // It has no tooltip of its own, but the one of the surrounding panel shows, so the two hint
    // columns differ.
    zeile("PanelBeschriftung") << "QLabel" << vs << QRect(8, 8, 177, 17) << "Volltextsuche" << "" << "Volltextsuche" << true << false << "fett" << 0;
    // The largest int stands for a field without a practical limit. Qt's default would cut the
    // text at 32,767 characters.
    zeile("EditSuchText") << "QLineEdit" << vs << QRect(8, 32, 177, 21) << "SuchText" << "Eingabe Suchtext" << "Eingabe Suchtext" << false << true << "" << std::numeric_limits<int>::max();
    zeile("ButtonSuche") << "QPushButton" << vs << QRect(56, 56, 75, 17) << "Suche" << "Suche in Datei" << "Suche in Datei" << false << true << "" << 0;

    zeile("PanelKategorie") << "QLabel" << leer << QRect(440, 88, 97, 17) << "Kategorie" << "" << "" << true << false << "" << 0;
    zeile("PanelProgrammName") << "QLabel" << leer << QRect(440, 120, 97, 17) << "Programmname" << "" << "" << true << false << "fett" << 0;
    zeile("PanelBeschreibung") << "QLabel" << leer << QRect(440, 160, 97, 17) << "Beschreibung" << "" << "" << true << false << "" << 0;
    zeile("PanelBetriebssystem") << "QLabel" << leer << QRect(440, 304, 97, 17) << "Betriebssystem" << "" << "" << true << false << "" << 0;
    zeile("PanelVersion") << "QLabel" << leer << QRect(440, 344, 97, 17) << "Version" << "" << "" << true << false << "" << 0;
    zeile("PanelQuelle") << "QLabel" << leer << QRect(440, 384, 97, 17) << "Quelle" << "" << "" << true << false << "" << 0;
    zeile("PanelPreis") << "QLabel" << leer << QRect(440, 424, 97, 17) << "Preis / Datum" << "" << "" << true << false << "" << 0;

    zeile("Kategorie") << "QLineEdit" << leer << QRect(544, 88, 193, 21) << "Kategorie" << "" << "" << true << true << "" << 30;
    zeile("ProgrammName") << "QLineEdit" << leer << QRect(544, 120, 193, 21) << "ProgrammName" << "" << "" << true << true << "" << 30;
    // A memo has no maximum length property, so the column stays 0. Its limit of 255 is tested by
    // typing, in tippenEndetAnGrenze().
    zeile("Beschreibung") << "QPlainTextEdit" << leer << QRect(544, 160, 193, 121) << "Beschreibung" << "" << "" << true << true << "" << 0;
    zeile("Betriebssystem") << "QLineEdit" << leer << QRect(544, 304, 193, 21) << "Betriebssystem" << "" << "" << true << true << "" << 30;
    zeile("Version") << "QLineEdit" << leer << QRect(544, 344, 105, 21) << "Version" << "" << "" << true << true << "" << 15;
    zeile("Quelle") << "QLineEdit" << leer << QRect(544, 384, 193, 21) << "Quelle" << "" << "" << true << true << "" << 30;
    zeile("Preis") << "QLineEdit" << leer << QRect(544, 424, 105, 21) << "Preis" << "" << "" << true << true << "" << 15;
    zeile("Datum") << "QLineEdit" << leer << QRect(664, 424, 73, 21) << "Datum" << "" << "" << true << true << "" << 10;

    // The three record buttons are disabled until there is a catalogue to work on; tastatur()
    // presses Satz_Neu with one open.
    zeile("Satz_Neu") << "QPushButton" << leer << QRect(480, 464, 81, 25) << "Neu" << "Satz neu in Datei" << "Satz neu in Datei" << false << true << "fett" << 0;
    zeile("Satz_Speichern") << "QPushButton" << leer << QRect(568, 464, 81, 25) << "Speichern" << "Satz speichern in Datei" << "Satz speichern in Datei" << false << true << "fett" << 0;
    zeile("Satz_Loeschen") << "QPushButton" << leer << QRect(656, 464, 81, 25) << "Loeschen" << "Satz löschen aus Datei" << "Satz löschen aus Datei" << false << true << "fett" << 0;

    // The bar is a child of the central widget and closes it at the bottom: 506 + 26 = 532, the
    // height that fenster() expects. Its font is not compared, as "system" stands for one of its
    // own.
    zeile("StatusBar") << "QStatusBar" << leer << QRect(0, 506, 753, 26) << "" << "StatusZeile" << "StatusZeile" << true << false << "system" << 0;
    // clang-format on
}

void TstLayout::steuerelemente()
{
    QFETCH(QString, klasse);
    QFETCH(QString, behaelter);
    QFETCH(QRect, lage);
    QFETCH(QString, text);
    QFETCH(QString, hinweis);
    QFETCH(QString, gezeigt);
    QFETCH(bool, frei);
    QFETCH(bool, fokus);
    QFETCH(QString, schrift);
    QFETCH(int, hoechstens);

    auto f = gezeigtesFenster();
    // The row name doubles as the object name, so a typing error in the table shows up as a
    // control that is not found.
    QWidget *w = element<QWidget>(*f, QTest::currentDataTag());
    QCOMPARE(w->metaObject()->className(), klasse);
    // An empty container means the central widget, not the main window itself.
    QCOMPARE(w->parentWidget(), behaelter.isEmpty() ? f->centralWidget() : element<QWidget>(*f, qPrintable(behaelter)));
    QCOMPARE(w->geometry(), lage);
    QCOMPARE(beschriftung(w), text);
    QCOMPARE(w->toolTip(), hinweis);
    // The line before reads the stored hint, this one what a resting mouse brings up. Both are
    // needed because a child can show the hint of its container.
    QCOMPARE(gezeigterHinweis(w), gezeigt);
    QCOMPARE(w->isEnabled(), frei);
    // isVisibleTo() asks whether the control is hidden within the window, isVisible() whether it
    // is really on screen. Neither notices a control covered by another one; stapelung() looks at
    // that.
    QVERIFY(w->isVisibleTo(f.get()));
    QVERIFY(w->isVisible());
    QCOMPARE(w->focusPolicy() != Qt::NoFocus, fokus);

    if (schrift != QLatin1String("system")) {
        // The resolved families are compared, not the requested ones, since the system may
        // substitute a font.
        QCOMPARE(QFontInfo(w->font()).family(), QFontInfo(f->font()).family());
        QCOMPARE(w->font().pointSize(), 8);
        QCOMPARE(w->font().bold(), schrift == QLatin1String("fett"));
        QCOMPARE(w->font().italic(), false);
    }

    // The last column is looked at for line edits alone; the 0 in the other rows is a filler.
    if (auto *feld = qobject_cast<QLineEdit *>(w))
        QCOMPARE(feld->maxLength(), hoechstens);

    // Panels: raised bevel one pixel wide, caption centred.
    if (w->objectName().contains(QLatin1String("Panel"))) {
        // The cast holds for both kinds of panel, since QLabel derives from QFrame. Any control
        // with "Panel" in its name must have this bevel, so the name alone decides whether the
        // check applies.
        auto *panel = qobject_cast<QFrame *>(w);
        QVERIFY(panel);
        QCOMPARE(panel->frameShape(), QFrame::Panel);
        QCOMPARE(panel->frameShadow(), QFrame::Raised);
        QCOMPARE(panel->lineWidth(), 1);
        if (auto *label = qobject_cast<QLabel *>(w))
            QCOMPARE(label->alignment(), Qt::AlignCenter);
    }
    // Picture buttons: a 16 x 16 picture and no text.
    if (auto *knopf = qobject_cast<QToolButton *>(w)) {
        QCOMPARE(knopf->iconSize(), QSize(16, 16));
        QVERIFY(!knopf->icon().isNull());
        QCOMPARE(knopf->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
}

void TstLayout::anfangsinhalte()
{
    auto f = gezeigtesFenster();
    QCOMPARE(element<QListView>(*f, "ListBoxProgrammName")->model()->rowCount(), 0);
    QCOMPARE(element<QTreeView>(*f, "Baum")->model()->rowCount(), 0);
    // The selector has no entries yet and still reads "Alles", because that is text in its edit
    // part.
    QCOMPARE(element<QComboBox>(*f, "ComboBoxKategorie")->count(), 0);
    QCOMPARE(element<QComboBox>(*f, "ComboBoxKategorie")->currentText(), QStringLiteral("Alles"));
    QCOMPARE(element<QLabel>(*f, "PanelOverKategorie")->text(), QStringLiteral("Alles"));
    // Every control the window names is one of the 44 of the layout, three status panels aside.
    QStringList benannt;
    // findChildren descends into the controls and also finds Qt's own inner widgets, such as
    // viewports. Those are dropped by their "qt_" names, by having no name, or by not sitting
    // directly in one of the three containers. The remaining number must match the rows of
    // steuerelemente_data(), so a new named control needs a row there and a new count here.
    for (QWidget *w : f->centralWidget()->findChildren<QWidget *>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))
            && !w->objectName().startsWith(QLatin1String("StatusPanel")) && w->parentWidget()
            && (w->parentWidget() == f->centralWidget() || w->parentWidget() == element<QFrame>(*f, "ButtonPanel")
                || w->parentWidget() == element<QFrame>(*f, "PanelVolltextsuche")))
            benannt << w->objectName();
    QCOMPARE(benannt.size(), 44);
}

// An entry is found by its menu and its position in it; the row name only labels the output.
// Inserting an entry shifts the positions of those after it and changes the totals in menue().
void TstLayout::menue_data()
{
    QTest::addColumn<QString>("menue"); // "" for the menu bar
    QTest::addColumn<int>("stelle");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("strich");
    QTest::addColumn<bool>("frei");
    QTest::addColumn<bool>("haken"); // checkable, and checked at start
    QTest::addColumn<QString>("hinweis");
    QTest::addColumn<QString>("knopf");  // the tool strip button whose picture it shows
    QTest::addColumn<QString>("tasten"); // its shortcuts, as the menu shows them

    // The menus of the bar carry accelerators (Alt+D, Alt+B, Alt+O, Alt+H); their captions read as before.
    // clang-format off
    QTest::newRow("bar Datei") << "" << 0 << "Datei" << "&Datei" << false << true << false << "" << "" << "";
    QTest::newRow("bar Bearbeiten") << "" << 1 << "Bearbeiten" << "&Bearbeiten" << false << true << false << "" << "" << "";
    QTest::newRow("bar Optionen") << "" << 2 << "Optionen1" << "&Optionen" << false << true << false << "" << "" << "";
    QTest::newRow("bar Hilfe") << "" << 3 << "Hilfe1" << "&Hilfe" << false << true << false << "" << "" << "";
    QTest::newRow("Neu") << "Datei" << 0 << "Neu" << "Neu" << false << true << false << "" << "SpeedButtonNeu" << "";
    // The hint is the status tip of the action, not a tooltip.
    QTest::newRow("Oeffnen") << "Datei" << 1 << "Oeffnen" << "Öffnen..." << false << true << false << "Datei öffnen" << "SpeedButtonOeffnen" << "";
    QTest::newRow("Speichern") << "Datei" << 2 << "Speichern" << "Speichern" << false << false << false << "" << "SpeedButtonSpeichern" << "";
    QTest::newRow("SpeichernUnter") << "Datei" << 3 << "SpeichernUnter" << "Speichern unter..." << false << false << false << "" << "SpeedButtonSpeichernUnter" << "";
    QTest::newRow("Strich1") << "Datei" << 4 << "Strich1" << "" << true << true << false << "" << "" << "";
    QTest::newRow("Loeschen") << "Datei" << 5 << "Loeschen" << "Löschen" << false << false << false << "" << "SpeedButtonLoeschen" << "";
    QTest::newRow("Strich2") << "Datei" << 6 << "Strich2" << "" << true << true << false << "" << "" << "";
    // The shortcut column uses Qt's portable notation, which stays the same in any interface
    // language.
    QTest::newRow("Drucken") << "Datei" << 7 << "Drucken" << "Drucken..." << false << false << false << "" << "" << "Ctrl+P";
    QTest::newRow("Strich3") << "Datei" << 8 << "Strich3" << "" << true << true << false << "" << "" << "";
    QTest::newRow("Beenden") << "Datei" << 9 << "Beenden" << "Beenden" << false << true << false << "" << "SpeedButtonBeenden" << "";
    QTest::newRow("Rueckgaengig") << "Bearbeiten" << 0 << "Rueckgaengig" << "Rückgängig" << false << false << false << "" << "" << "Ctrl+Z";
    // Two shortcuts in one cell, joined by a semicolon and a blank as QKeySequence::listToString()
    // joins them. Their order counts.
    QTest::newRow("Wiederholen") << "Bearbeiten" << 1 << "Wiederholen" << "Wiederholen" << false << false << false << "" << "" << "Ctrl+Y; Ctrl+Shift+Z";
    // The three entries of this menu are switches that start switched on, so the one column covers
    // both being checkable and being checked.
    QTest::newRow("Ikons") << "Optionen1" << 0 << "Ikons" << "Ikons" << false << true << true << "" << "" << "";
    QTest::newRow("Volltextsuche") << "Optionen1" << 1 << "Volltextsuche" << "Volltextsuche" << false << true << true << "" << "" << "";
    QTest::newRow("StatusZeile") << "Optionen1" << 2 << "StatusZeile" << "StatusZeile" << false << true << true << "" << "" << "";
    QTest::newRow("TLMHilfe") << "Hilfe1" << 0 << "TLMHilfe" << "TLM-Hilfe" << false << true << false << "Anzeige Hilfe TLM" << "SpeedButtonHilfe" << "";
    QTest::newRow("Info") << "Hilfe1" << 1 << "Info" << "Info..." << false << true << false << "" << "SpeedButtonInfo" << "";
    // clang-format on
}

void TstLayout::menue()
{
    QFETCH(QString, menue);
    QFETCH(int, stelle);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, strich);
    QFETCH(bool, frei);
    QFETCH(bool, haken);
    QFETCH(QString, hinweis);
    QFETCH(QString, knopf);
    QFETCH(QString, tasten);

    auto f = gezeigtesFenster();
    QCOMPARE(f->menuBar(), element<QMenuBar>(*f, "MainMenu"));
    // The cast gives both branches a common type, because a menu bar and a menu are related only
    // through QWidget. A menu name that does not exist gives null and fails in the next check.
    QWidget *traeger
        = menue.isEmpty() ? static_cast<QWidget *>(element<QMenuBar>(*f, "MainMenu")) : f->findChild<QMenu *>(menue);
    QVERIFY(traeger);
    const QList<QAction *> eintraege = traeger->actions();
    // The size is checked before the position is used, and a failed QCOMPARE leaves the function,
    // so at() cannot run past the end for the positions in the table. A menu name missing here
    // counts as 0 entries.
    const QHash<QString, int> anzahl = {{"", 4}, {"Datei", 10}, {"Bearbeiten", 2}, {"Optionen1", 3}, {"Hilfe1", 2}};
    QCOMPARE(eintraege.size(), anzahl.value(menue));
    QAction *a = eintraege.at(stelle);
    // An entry that opens a menu is known by the name of that menu, any other one by its own.
    QCOMPARE(a->menu() ? a->menu()->objectName() : a->objectName(), name);
    QCOMPARE(a->text(), text);
    QCOMPARE(a->isSeparator(), strich);
    QCOMPARE(a->isEnabled(), frei);
    QCOMPARE(a->isCheckable(), haken);
    QCOMPARE(a->isChecked(), haken);
    QCOMPARE(a->statusTip(), hinweis);
    QCOMPARE(QKeySequence::listToString(a->shortcuts()), tasten);
    if (!menue.isEmpty())
        QVERIFY(!a->text().contains(QLatin1Char('&')));
    // A separator is a line, lower than the rows of commands.
    if (auto *liste = qobject_cast<QMenu *>(traeger); liste && strich)
        QVERIFY2(liste->actionGeometry(a).height() < liste->actionGeometry(element<QAction>(*f, "Neu")).height(),
                 qPrintable(QString::number(liste->actionGeometry(a).height())));

    // Entries without a partner in the tool strip must have no picture at all. Those with one must
    // match it in picture and in enabled state, so a command cannot be open in the menu and locked
    // in the strip.
    if (knopf.isEmpty()) {
        QVERIFY(a->icon().isNull());
    } else {
        auto *k = f->findChild<QToolButton *>(knopf);
        QVERIFY(k);
        QVERIFY(!a->icon().isNull());
        QCOMPARE(bildVon(a->icon()), bildVon(k->icon()));
        QCOMPARE(a->isEnabled(), k->isEnabled());
    }
}

// The hints of menu items are stored but shown nowhere: a hovered item leaves the status line
// with its three panels as it was.
void TstLayout::menueHinweiseNirgendsGezeigt()
{
    auto f = gezeigtesFenster();
    // The texts are read from the window before the hints are sent and compared as a whole
    // afterwards, so the test does not depend on what the panels say.
    const QStringList vorher = {f->statusTextVon(0), f->statusTextVon(1), f->statusTextVon(2)};
    for (QAction *a : {element<QAction>(*f, "Oeffnen"), element<QAction>(*f, "TLMHilfe")}) {
        // showStatusText() sends the status tip event that hovering over the entry would cause. It
        // is sent to the bar, a menu and the window in turn, as each of them could pass it on or
        // answer it.
        a->showStatusText(element<QMenuBar>(*f, "MainMenu"));
        a->showStatusText(element<QMenu>(*f, "Datei"));
        a->showStatusText(f.get());
    }
    QCoreApplication::processEvents();
    QCOMPARE(element<QStatusBar>(*f, "StatusBar")->currentMessage(), QString());
    const QStringList nachher = {f->statusTextVon(0), f->statusTextVon(1), f->statusTextVon(2)};
    QCOMPARE(nachher, vorher);
    // A temporary message in a QStatusBar hides its ordinary widgets while it stands, so the
    // panels must also still be visible.
    for (QLabel *panel : element<QStatusBar>(*f, "StatusBar")->findChildren<QLabel *>())
        QVERIFY(panel->isVisible());
}

// The diskette's picture holds its normal and its disabled image side by side: the button
// uses both, the menu item the normal one only.
void TstLayout::disketteZeigtZweitbildNurAmKnopf()
{
    auto f = gezeigtesFenster();
    const QImage beide = QImage(QStringLiteral(":/bilder/speichernunter.png")).convertToFormat(QImage::Format_ARGB32);
    // The halves below are cut at column 16, which is only right for a picture of exactly this
    // size.
    QCOMPARE(beide.size(), QSize(32, 16));
    const QImage normal = beide.copy(0, 0, 16, 16);
    const QImage gesperrt = beide.copy(16, 0, 16, 16);
    QCOMPARE(bildVon(element<QToolButton>(*f, "SpeedButtonSpeichernUnter")->icon()), normal);
    QCOMPARE(bildVon(element<QToolButton>(*f, "SpeedButtonSpeichernUnter")->icon(), QIcon::Disabled), gesperrt);
    QCOMPARE(bildVon(element<QAction>(*f, "SpeichernUnter")->icon()), normal);
    // An icon without a disabled image gets one derived by Qt from the normal one. If the
    // picture's own second half came back here, the menu entry would have been given both images.
    QVERIFY(bildVon(element<QAction>(*f, "SpeichernUnter")->icon(), QIcon::Disabled) != gesperrt);
}

// While disabled, a picture button draws its picture greyed.
// On a screen at twice the density the buttons and menu items show the large pictures,
// not the small ones enlarged.
void TstLayout::bilderBeiDoppelterDichte()
{
    auto f = gezeigtesFenster();
    // Three samples, each with button, menu entry and the base name of the picture file they
    // share.
    const struct {
        QAbstractButton *knopf;
        QAction *eintrag;
        const char *bild;
    } paare[] = {{element<QToolButton>(*f, "SpeedButtonNeu"), element<QAction>(*f, "Neu"), "neu"},
                 {element<QToolButton>(*f, "SpeedButtonHilfe"), element<QAction>(*f, "TLMHilfe"), "hilfe"},
                 {element<QToolButton>(*f, "SpeedButtonBeenden"), element<QAction>(*f, "Beenden"), "beenden"}};
    for (const auto &p : paare) {
        const QImage gross = QImage(QStringLiteral(":/bilder/%1@2x.png").arg(QLatin1String(p.bild)))
                                 .convertToFormat(QImage::Format_ARGB32);
        // The size is given in logical units: 16 x 16 at a density of 2.0 means 32 x 32 real
        // pixels. An enlarged small picture would have the same size, so the pixels themselves are
        // compared with the large file.
        for (const QIcon &icon : {p.knopf->icon(), p.eintrag->icon()})
            QCOMPARE(icon.pixmap(QSize(16, 16), 2.0).toImage().convertToFormat(QImage::Format_ARGB32), gross);
    }
    const QImage beide
        = QImage(QStringLiteral(":/bilder/speichernunter@2x.png")).convertToFormat(QImage::Format_ARGB32);
    const QIcon diskette = element<QToolButton>(*f, "SpeedButtonSpeichernUnter")->icon();
    // At this density the double picture is cut at column 32, the normal image left and the
    // disabled one right.
    QCOMPARE(diskette.pixmap(QSize(16, 16), 2.0, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32),
             beide.copy(0, 0, 32, 32));
    QCOMPARE(diskette.pixmap(QSize(16, 16), 2.0, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32),
             beide.copy(32, 0, 32, 32));
    // Here the size counts real pixels: 32 x 32 logical at density 2.0 gives 64 x 64.
    QCOMPARE(f->windowIcon().pixmap(QSize(32, 32), 2.0).size(), QSize(64, 64));
    QCOMPARE(f->windowIcon().pixmap(QSize(32, 32), 2.0).toImage().convertToFormat(QImage::Format_ARGB32),
             QImage(QStringLiteral(":/bilder/programm@2x.png")).convertToFormat(QImage::Format_ARGB32));
}

void TstLayout::gesperrteKnoepfeGrau()
{
    auto f = gezeigtesFenster();
    for (QToolButton *k :
         {element<QToolButton>(*f, "SpeedButtonSpeichern"), element<QToolButton>(*f, "SpeedButtonSpeichernUnter"),
          element<QToolButton>(*f, "SpeedButtonLoeschen")}) {
        QVERIFY(!k->isEnabled());
        // The button is grabbed as it is drawn, not read from its icon, so the style's treatment
        // of a disabled button is part of the test.
        const QImage bild = k->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int bunt = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QColor c = QColor::fromRgba(bild.pixel(x, y));
                // Counts a pixel as coloured if it is both saturated and bright enough. The second
                // condition is needed because saturation says little near black: (10, 0, 0) is
                // fully saturated but looks black. A grey pixel has saturation 0, while (200, 100,
                // 100) reaches 127 and counts.
                bunt += c.hsvSaturation() > 40 && c.value() > 40;
            }
        QVERIFY2(bunt == 0, qPrintable(k->objectName() + QStringLiteral(": %1 coloured pixels").arg(bunt)));
        // Enabled, the same button shows its colours.
        k->setEnabled(true);
        const QImage frei = k->grab().toImage();
        // The formats are made equal first; otherwise the images would differ by format alone and
        // the check would prove nothing.
        QVERIFY(frei != bild.convertToFormat(frei.format()));
        k->setEnabled(false);
    }
}

// The list gives one round in Tab order, beginning with the control that has the focus at start.
// The Shift+Tab rows carry the same list, and the test reads it backwards.
void TstLayout::Fokusreihenfolge_data()
{
    QTest::addColumn<bool>("alleFrei");
    QTest::addColumn<bool>("rueckwaerts");
    QTest::addColumn<QStringList>("reihe"); // one round, from the list on

    // These are the stops that are enabled without a catalogue. The tree, the search controls and
    // the record buttons are disabled then, and Tab passes over them.
    const QStringList anfang = {"ListBoxProgrammName", "ComboBoxKategorie", "Kategorie", "ProgrammName", "Beschreibung",
                                "Betriebssystem",      "Version",           "Quelle",    "Preis",        "Datum"};
    QTest::newRow("at start, Tab") << false << false << anfang;
    QTest::newRow("at start, Shift+Tab") << false << true << anfang;
    QTest::newRow("all enabled, Tab") << true << false << Fokusreihe;
    QTest::newRow("all enabled, Shift+Tab") << true << true << Fokusreihe;
}

void TstLayout::Fokusreihenfolge()
{
    QFETCH(bool, alleFrei);
    QFETCH(bool, rueckwaerts);
    QFETCH(QStringList, reihe);

    auto f = gezeigtesFenster();
    if (alleFrei)
        for (const QString &name : Fokusreihe)
            element<QWidget>(*f, qPrintable(name))->setEnabled(true);
    // The expected round counts from position 0 of the list, so it only fits if the focus starts
    // there.
    QCOMPARE(fokusName(), QStringLiteral("ListBoxProgrammName"));

    QStringList erwartet;
    // The first key press leaves position 0 and the last one returns to it. With ten stops Tab
    // visits 1, 2 up to 9 and then 0, while Shift+Tab visits 9, 8 down to 1 and then 0, since (10
    // - 10) % 10 is 0.
    for (int i = 1; i <= reihe.size(); ++i)
        erwartet << reihe.at((rueckwaerts ? reihe.size() - i : i) % reihe.size());
    QStringList besucht;
    for (int i = 0; i < reihe.size(); ++i) {
        // The focus widget is asked for anew at each step, because the key must go to the control
        // the previous press reached.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, rueckwaerts ? Qt::ShiftModifier : Qt::NoModifier);
        besucht << fokusName();
    }
    QCOMPARE(besucht, erwartet);
}

void TstLayout::fenster()
{
    auto f = gezeigtesFenster();
    QCOMPARE(f->windowTitle(), QStringLiteral("   Talmiro (TLM)"));
    QCOMPARE(f->centralWidget()->size(), QSize(753, 532));
    QCOMPARE(f->centralWidget()->pos().x(), 0);
    // Equal minimum and maximum sizes are what keeps the window from being resized.
    QCOMPARE(f->minimumSize(), f->maximumSize());
    QCOMPARE(f->size(), f->minimumSize());
    // The menu bar sits above the central widget and adds its own height, which depends on font
    // and style and is therefore asked for.
    QCOMPARE(f->size(), QSize(753, 532 + element<QMenuBar>(*f, "MainMenu")->height()));
    const Qt::WindowFlags flags = f->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!f->windowIcon().isNull());
    QVERIFY(f->windowIcon().availableSizes().contains(QSize(32, 32)));

    // Centred on the screen when first shown.
    const QRect schirm = f->screen()->availableGeometry();
    // Measured with the frame, so title bar and borders count. Up to 3 pixels per axis are
    // allowed.
    const QPoint abweichung = f->frameGeometry().center() - schirm.center();
    QVERIFY2(
        qAbs(abweichung.x()) <= 3 && qAbs(abweichung.y()) <= 3,
        qPrintable(QStringLiteral("%1,%2").arg(f->frameGeometry().center().x()).arg(f->frameGeometry().center().y())));

    // Minimised and restored, everything stands where it stood.
    QHash<QWidget *, QRect> lagen;
    // The snapshot covers widgets at any depth, including the inner parts of controls, so a shift
    // within a control is noticed as well.
    for (QWidget *w : f->centralWidget()->findChildren<QWidget *>())
        lagen.insert(w, w->geometry());
    f->showMinimized();
    QCoreApplication::processEvents();
    f->showNormal();
    QCoreApplication::processEvents();
    QCOMPARE(f->size(), f->minimumSize());
    for (auto it = lagen.cbegin(); it != lagen.cend(); ++it)
        QCOMPARE(it.key()->geometry(), it.value());
}

void TstLayout::schrift()
{
    auto f = gezeigtesFenster();
    const QFont s = f->font();
    QCOMPARE(s.pointSize(), 8);
    QCOMPARE(s.bold(), false);
    QCOMPARE(s.italic(), false);
    // QFontInfo describes the font the system really uses; the QFont itself only holds the
    // request.
    const QFontInfo aufgeloest(s);
    QVERIFY2(!aufgeloest.fixedPitch(), qPrintable(aufgeloest.family()));
    QVERIFY2(ohneSerifen(s), qPrintable(aufgeloest.family()));

    // The check above tells the kinds apart where a serif font is at hand.
    QFont serif;
    // The families are tried in this order. If none is installed, the lookup may end at the
    // window's own font, and the comparison of the families then skips the counter-check.
    serif.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"), QStringLiteral("serif")});
    serif.setStyleHint(QFont::Serif);
    if (QFontInfo(serif).family() != aufgeloest.family())
        QVERIFY2(!ohneSerifen(serif), qPrintable(QFontInfo(serif).family()));
}

// Where controls overlap, the later one lies in front.
void TstLayout::stapelung()
{
    auto f = gezeigtesFenster();
    QWidget *flaeche = f->centralWidget();
    // QRect::right() is the last column inside. The selector covers columns 216 to 424 and rows 88
    // to 108, the panel 216 to 408 and 88 to 112, which leaves 424 - 408 = 16 columns free.
    const QRect auswahl = element<QComboBox>(*f, "ComboBoxKategorie")->geometry();
    const QRect panel = element<QLabel>(*f, "PanelOverKategorie")->geometry();

    // The panel hides the selector's edit part completely ...
    for (int y = auswahl.top(); y <= auswahl.bottom(); ++y)
        for (int x = auswahl.left(); x <= panel.right(); ++x)
            if (flaeche->childAt(x, y) != element<QLabel>(*f, "PanelOverKategorie"))
                QFAIL(qPrintable(QStringLiteral("%1,%2 is not the filter panel").arg(x).arg(y)));
    // ... and leaves its rightmost 16 pixels, the arrow, uncovered.
    QCOMPARE(auswahl.right() - panel.right(), 16);
    // The option describes the selector to the style for the hit test. It must say that the
    // selector is editable, as the style may divide the control differently otherwise, and must
    // name the sub-controls that can be hit.
    QStyleOptionComboBox option;
    option.initFrom(element<QComboBox>(*f, "ComboBoxKategorie"));
    option.editable = true;
    option.subControls = QStyle::SC_All;
    // Inside the selector's two-pixel frame, the strip is all arrow.
    for (int y = auswahl.top() + 2; y <= auswahl.bottom() - 2; ++y)
        for (int x = panel.right() + 1; x <= auswahl.right() - 2; ++x) {
            // childAt() returns the frontmost child, so this also rules out another control lying
            // over the arrow. The strip tested runs from column 409 to 422 and row 90 to 106.
            if (flaeche->childAt(x, y) != element<QComboBox>(*f, "ComboBoxKategorie"))
                QFAIL(qPrintable(QStringLiteral("%1,%2 is not the selector's arrow").arg(x).arg(y)));
            // The style reckons in the selector's own coordinates, while the loops run in those of
            // the central widget.
            const QPoint innen = element<QComboBox>(*f, "ComboBoxKategorie")->mapFrom(flaeche, QPoint(x, y));
            if (element<QComboBox>(*f, "ComboBoxKategorie")
                    ->style()
                    ->hitTestComplexControl(QStyle::CC_ComboBox, &option, innen,
                                            element<QComboBox>(*f, "ComboBoxKategorie"))
                != QStyle::SC_ComboBoxArrow)
                QFAIL(qPrintable(QStringLiteral("%1,%2 opens no list").arg(x).arg(y)));
        }

    // The column captions lie in front of the tool strip.
    for (QLabel *kopf : {element<QLabel>(*f, "PanelBaum"), element<QLabel>(*f, "PanelAuswahlKategorie"),
                         element<QLabel>(*f, "PanelStruktur"), element<QLabel>(*f, "PanelDatensatz")}) {
        // Four corners and the centre stand for the whole caption. A strip in front of it would be
        // returned by childAt() instead.
        const QRect r = kopf->geometry();
        for (const QPoint &p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.center()})
            QCOMPARE(flaeche->childAt(p), kopf);
    }
}

// The three underscore labels fill the gaps between the four captions, so that one rule
// joins them.
void TstLayout::strichVerbindetUeberschriften()
{
    auto f = gezeigtesFenster();
    // Both lists run from left to right, and line i joins captions i and i + 1. There must
    // therefore be one caption more than there are lines.
    const QList<QLabel *> koepfe = {element<QLabel>(*f, "PanelBaum"), element<QLabel>(*f, "PanelAuswahlKategorie"),
                                    element<QLabel>(*f, "PanelStruktur"), element<QLabel>(*f, "PanelDatensatz")};
    const QList<QLabel *> striche = {element<QLabel>(*f, "LabelStrich1"), element<QLabel>(*f, "LabelStrich2"),
                                     element<QLabel>(*f, "LabelStrich3")};
    for (int i = 0; i < striche.size(); ++i) {
        QLabel *strich = striche.at(i);
        // The lines are children of the tool strip and the captions are not, so their position is
        // carried over to the central widget before the two are compared.
        const QRect lage(element<QFrame>(*f, "ButtonPanel")->mapTo(f->centralWidget(), strich->geometry().topLeft()),
                         strich->size());
        // How far the underscores really reach: their width in the current font, cut off at the
        // label's edge. The first line starts at 200 and needs at least 16 pixels of underscores
        // to reach the next caption at 216.
        const int ende = lage.left() + qMin(strich->fontMetrics().horizontalAdvance(strich->text()), lage.width());
        QVERIFY2(lage.left() <= koepfe.at(i)->geometry().right() + 1, qPrintable(strich->objectName()));
        QVERIFY2(ende >= koepfe.at(i + 1)->geometry().left(), qPrintable(strich->objectName()));
        // Seen in the gap, not hidden by a caption.
        const QPoint luecke((koepfe.at(i)->geometry().right() + koepfe.at(i + 1)->geometry().left()) / 2,
                            lage.center().y());
        QCOMPARE(f->centralWidget()->childAt(luecke), strich);
    }
}

// A click on the filter panel does nothing; the arrow opens the selector's list.
void TstLayout::auswahlOeffnetNurMitPfeil()
{
    auto f = gezeigtesFenster({{"Tools", "Editor"}, {"Spiele", "Schach"}});
    QComboBox *auswahl = element<QComboBox>(*f, "ComboBoxKategorie");
    QWidget *flaeche = f->centralWidget();
    const QString status = f->statusTextVon(0);

    const QPoint aufPanel = element<QLabel>(*f, "PanelOverKategorie")->geometry().center();
    // The click goes to whatever lies in front at that point, as a real one would. Sending it to
    // the selector directly would bypass the panel.
    QTest::mouseClick(flaeche->childAt(aufPanel), Qt::LeftButton, {},
                      flaeche->childAt(aufPanel)->mapFrom(flaeche, aufPanel));
    QVERIFY(!auswahl->view()->isVisible());
    QCOMPARE(element<QLabel>(*f, "PanelOverKategorie")->text(), QStringLiteral("Alles"));
    QCOMPARE(f->statusTextVon(0), status);

    // Seven pixels in from the right edge, column 417, which lies within the strip of 409 to 422
    // that stapelung() proves to be arrow.
    const QPoint aufPfeil(auswahl->geometry().right() - 7, auswahl->geometry().center().y());
    QCOMPARE(flaeche->childAt(aufPfeil), auswahl);
    QTest::mouseClick(auswahl, Qt::LeftButton, {}, auswahl->mapFrom(flaeche, aufPfeil));
    QTRY_VERIFY(auswahl->view()->isVisible());
    // "Alles" and the two categories of the catalogue.
    QCOMPARE(auswahl->view()->model()->rowCount(), 3);
    // The list is closed without a choice, so the filter text must stay as it was.
    auswahl->hidePopup();
    QCOMPARE(element<QLabel>(*f, "PanelOverKategorie")->text(), QStringLiteral("Alles"));
}

// Typing into the selector changes only its hidden text: no filter, no rebuild, no status.
void TstLayout::auswahlTippenOhneWirkung()
{
    auto f = gezeigtesFenster({{"Tools", "Editor"}, {"Spiele", "Schach"}});
    const QString status = f->statusTextVon(0);
    // The dialog double is shared by the tests and may have recorded something while the catalogue
    // was opened. Cleared here, it holds only what the typing causes.
    m_dialoge.stopps.clear();

    QComboBox *auswahl = element<QComboBox>(*f, "ComboBoxKategorie");
    auswahl->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Spiele"));
    // "Spiele" is an existing category, and Return in an editable selector would normally choose a
    // matching entry. Were it to take effect, the list would show one name instead of two.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // and leaves the field
    // With a catalogue open the search field is enabled and is the next stop, unlike in the round
    // at start.
    QCOMPARE(fokusName(), QStringLiteral("EditSuchText"));
    QCOMPARE(element<QLabel>(*f, "PanelOverKategorie")->text(), QStringLiteral("Alles"));
    QCOMPARE(element<QListView>(*f, "ListBoxProgrammName")->model()->rowCount(), 2);
    QCOMPARE(f->statusTextVon(0), status);
    // Still three entries: Return has not added the typed text as a new one.
    QCOMPARE(auswahl->count(), 3);
    QVERIFY(m_dialoge.stopps.isEmpty());
}

// Only program names are ever seen: the list has no sideways scroll bar and does not scroll
// sideways, not even for a name wider than itself.
void TstLayout::listeRolltNichtSeitwaerts()
{
    const QString breit(30, QLatin1Char('W'));
    auto f = gezeigtesFenster({{"Tools", breit}, {"Tools", "Editor"}});

    QListView *liste = element<QListView>(*f, "ListBoxProgrammName");
    QCOMPARE(liste->selectionMode(), QAbstractItemView::SingleSelection);
    // A precondition: if the name fitted into the list, there would be nothing to scroll and the
    // checks below would pass without meaning.
    QVERIFY(liste->fontMetrics().horizontalAdvance(breit) > liste->viewport()->width());
    liste->setFocus();
    QTest::keyClick(liste, Qt::Key_Home);
    QTest::keyClick(liste, Qt::Key_Right);
    QTest::keyClick(liste, Qt::Key_End);
    // A sideways turn of two wheel notches of 120 units each, sent to the viewport, which is where
    // a scroll area receives its wheel events.
    QWheelEvent seitwaerts(QPointF(10, 10), liste->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(-240, 0),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(liste->viewport(), &seitwaerts);
    QVERIFY(!liste->horizontalScrollBar()->isVisible());
    // A hidden scroll bar can still hold a position, so its value and the place of the first name
    // are checked too.
    QCOMPARE(liste->horizontalScrollBar()->value(), 0);
    QCOMPARE(liste->visualRect(liste->model()->index(0, 0)).left(), 0);
}

void TstLayout::baumUndListe()
{
    auto f = gezeigtesFenster();
    QTreeView *baum = element<QTreeView>(*f, "Baum");
    // Entries cannot be edited in place, neither in the tree nor in the list below.
    QCOMPARE(baum->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(baum->indentation(), 19);
    QVERIFY(baum->rootIsDecorated());
    QVERIFY(baum->itemsExpandable());
    QCOMPARE(element<QListView>(*f, "ListBoxProgrammName")->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(element<QComboBox>(*f, "ComboBoxKategorie")->isEditable());
    QCOMPARE(element<QComboBox>(*f, "ComboBoxKategorie")->maxVisibleItems(), 8);
}

// The tree's style draws its lines and expand buttons: the branch part of a row is not empty
// where a line runs through it or a button stands in it.
void TstLayout::baumZeichnetLinien_data()
{
    QTest::addColumn<int>("zustand");
    // The flags follow Qt's branch drawing: Item means the branch leads to this row's own entry,
    // Sibling that another one follows below, Children that there is something to expand, Open
    // that it is expanded. They are stored as int because the column has that type.
    QTest::newRow("line on to a sibling below") << int(QStyle::State_Item | QStyle::State_Sibling);
    QTest::newRow("last item") << int(QStyle::State_Item);
    QTest::newRow("line passing by") << int(QStyle::State_Sibling);
    QTest::newRow("closed category") << int(QStyle::State_Item | QStyle::State_Children);
    QTest::newRow("open category") << int(QStyle::State_Item | QStyle::State_Children | QStyle::State_Open);
}

void TstLayout::baumZeichnetLinien()
{
    QFETCH(int, zustand);
    auto f = gezeigtesFenster();
    QTreeView *baum = element<QTreeView>(*f, "Baum");
    QStyleOption option;
    option.initFrom(baum);
    option.palette = baum->palette();
    // One indentation step wide and one row high, the cell in which the style draws a single piece
    // of branch.
    option.rect = QRect(0, 0, baum->indentation(), 17);
    option.state = QStyle::State_Enabled | QStyle::StateFlag(zustand);
    QImage bild(option.rect.size(), QImage::Format_ARGB32);
    // On a transparent ground, a pixel with any opacity must have been painted by the style.
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    baum->style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &maler, baum);
    maler.end();
    int gemalt = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            gemalt += qAlpha(bild.pixel(x, y)) != 0;
    // Four pixels are enough to tell a drawn line from an empty cell without fixing its exact
    // look.
    QVERIFY2(gemalt >= 4, qPrintable(QString::number(gemalt)));
    // The box of an open category shows a minus, a closed one a plus: they differ.
    if (zustand & QStyle::State_Children) {
        QImage anders(bild.size(), QImage::Format_ARGB32);
        anders.fill(Qt::transparent);
        QPainter zweiter(&anders);
        // Flips the open state, so the closed row is compared with an open box and the open row
        // with a closed one.
        option.state ^= QStyle::State_Open;
        baum->style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &zweiter, baum);
        zweiter.end();
        QVERIFY(anders != bild);
    }
}

void TstLayout::fokusSichtbar_data()
{
    QTest::addColumn<QString>("teil");
    QTest::newRow("list") << "ListBoxProgrammName";
    QTest::newRow("tree") << "Baum";
    QTest::newRow("category selector") << "ComboBoxKategorie";
}

// While the list, the tree or the category selector has the focus, a ring in the highlight
// colour stands at its edge; it goes when the focus moves on.
void TstLayout::fokusSichtbar()
{
    QFETCH(QString, teil);
    auto f = gezeigtesFenster();
    QWidget *w = f->findChild<QWidget *>(teil);
    // The tree is disabled at start, and a disabled widget cannot take the focus.
    w->setEnabled(true);
    const QColor hervor = f->palette().color(QPalette::Highlight);
    // The middle of the left edge, and of the right edge of what is seen of the control.
    const auto amRand = [&] {
        // The whole area is grabbed, not the control alone, because the filter panel covers the
        // selector's left part. For the selector the points are columns 216 and 424 in row 98, and
        // the left one belongs to the panel, so the ring has to show there too.
        const QImage bild = f->centralWidget()->grab().toImage();
        const QRect r = w->geometry();
        return QColor(bild.pixel(r.left(), r.center().y())) == hervor
               && QColor(bild.pixel(r.right(), r.center().y())) == hervor;
    };
    // The list has the focus at start, so it is moved to a neutral field first. Without this the
    // state without a ring could not be seen.
    element<QLineEdit>(*f, "Kategorie")->setFocus();
    QVERIFY(!amRand());
    w->setFocus();
    QTRY_VERIFY(w->hasFocus());
    QVERIFY(amRand());
    element<QLineEdit>(*f, "Kategorie")->setFocus();
    QVERIFY(!amRand());
}

void TstLayout::tastatur_data()
{
    QTest::addColumn<QString>("fokus"); // where the key is pressed
    QTest::addColumn<int>("taste");
    QTest::addColumn<int>("zusatz");
    // "menu:<name>" for the menu opened, else the status text ("Neu" ends by showing the new record)
    QTest::addColumn<QString>("ergebnis");
    // clang-format off
    QTest::newRow("Enter on Neu") << "Satz_Neu" << int(Qt::Key_Return) << 0 << " Satz angezeigt";
    // Qt treats the Enter of the number pad as a key of its own, so it needs a separate row.
    QTest::newRow("keypad Enter on Neu") << "Satz_Neu" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << " Satz angezeigt";
    QTest::newRow("Space on Neu") << "Satz_Neu" << int(Qt::Key_Space) << 0 << " Satz angezeigt";
    QTest::newRow("Enter on Suche") << "ButtonSuche" << int(Qt::Key_Return) << 0 << " Suche gewählt";
    QTest::newRow("Enter in the search field") << "EditSuchText" << int(Qt::Key_Return) << 0 << " Suche gewählt";
    QTest::newRow("F10") << "ListBoxProgrammName" << int(Qt::Key_F10) << 0 << "menu:Datei";
    QTest::newRow("Alt+D") << "ListBoxProgrammName" << int(Qt::Key_D) << int(Qt::AltModifier) << "menu:Datei";
    QTest::newRow("Alt+B") << "ListBoxProgrammName" << int(Qt::Key_B) << int(Qt::AltModifier) << "menu:Bearbeiten";
    QTest::newRow("Alt+O") << "Kategorie" << int(Qt::Key_O) << int(Qt::AltModifier) << "menu:Optionen1";
    QTest::newRow("Alt+H") << "Kategorie" << int(Qt::Key_H) << int(Qt::AltModifier) << "menu:Hilfe1";
    // clang-format on
}

void TstLayout::tastatur()
{
    QFETCH(QString, fokus);
    QFETCH(int, taste);
    QFETCH(int, zusatz);
    QFETCH(QString, ergebnis);
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("k.tmd"));
    auto f = fensterMitKatalog(m_dialoge, m_shell, pfad, {{"Tools", "Editor"}});
    // Unlike in gezeigtesFenster(), a window that stays inactive fails the test, because shortcuts
    // and focus depend on it.
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    // Gives the search rows the name of the one record in the catalogue to look for. The other
    // rows do not use it.
    element<QLineEdit>(*f, "EditSuchText")->setText(QStringLiteral("Editor"));
    QWidget *w = f->findChild<QWidget *>(fokus);
    w->setFocus();
    QTRY_VERIFY(w->hasFocus());
    QTest::keyClick(w, Qt::Key(taste), Qt::KeyboardModifiers(zusatz));
    if (ergebnis.startsWith(QLatin1String("menu:"))) {
        // The menu may open with a delay, so the check is repeated until a popup is there or time
        // runs out.
        QTRY_VERIFY(QApplication::activePopupWidget());
        // Cuts off the five characters of "menu:" and leaves the object name.
        QCOMPARE(QApplication::activePopupWidget()->objectName(), ergebnis.mid(5));
        // An open popup takes the keyboard and mouse for itself, so it is closed before the test
        // ends.
        QApplication::activePopupWidget()->close();
    } else {
        QCOMPARE(f->statusTextVon(0), ergebnis);
        // Neu adds a record to the one in the file and makes it 2, while searching leaves it at 1.
        // The unsigned literals suit the type of the count.
        QCOMPARE(f->anzahlSaetze(), fokus == QLatin1String("Satz_Neu") ? 2u : 1u);
    }
}

// Several lines that wrap, no scroll bars, Enter starts a new line.
void TstLayout::memo()
{
    auto f = gezeigtesFenster();
    QPlainTextEdit *memo = element<QPlainTextEdit>(*f, "Beschreibung");
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    memo->setFocus();
    // The memo starts with its own name as text. The cursor goes to the end so that the new line
    // follows it.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("zwei"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("Beschreibung\nzwei"));
    // Enter must stay in the memo, neither moving the focus nor pressing a button.
    QCOMPARE(fokusName(), QStringLiteral("Beschreibung"));
}

void TstLayout::tippenEndetAnGrenze_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<int>("grenze");
    QTest::newRow("Kategorie") << "Kategorie" << 30;
    QTest::newRow("ProgrammName") << "ProgrammName" << 30;
    QTest::newRow("Betriebssystem") << "Betriebssystem" << 30;
    QTest::newRow("Quelle") << "Quelle" << 30;
    QTest::newRow("Version") << "Version" << 15;
    QTest::newRow("Preis") << "Preis" << 15;
    QTest::newRow("Datum") << "Datum" << 10;
    QTest::newRow("Beschreibung") << "Beschreibung" << 255;
    // Not a limit but the base length for typing: the test expects 405 characters to arrive, all
    // of them.
    QTest::newRow("EditSuchText takes any length") << "EditSuchText" << 400;
}

void TstLayout::tippenEndetAnGrenze()
{
    QFETCH(QString, feld);
    QFETCH(int, grenze);
    auto f = gezeigtesFenster();
    QWidget *w = element<QWidget>(*f, qPrintable(feld));
    // The search field is disabled without a catalogue and would ignore the keys.
    w->setEnabled(true);
    w->setFocus();
    // The fields start filled with their own names. Selecting and deleting that text leaves the
    // whole limit free for typing.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    // Five characters too many are typed: for a limit of 30 that is 35, of which 30 may remain.
    QTest::keyClicks(w, QString(grenze + 5, QLatin1Char('a')));
    const QString ergebnis = beschriftung(w);
    QCOMPARE(ergebnis.size(), feld == QLatin1String("EditSuchText") ? grenze + 5 : grenze);
    if (auto *suche = qobject_cast<QLineEdit *>(w); suche && feld == QLatin1String("EditSuchText")) {
        // Far beyond Qt's usual cap of 32,767 characters.
        suche->insert(QString(40000, QLatin1Char('b')));
        // 400 + 5 + 40000 = 40405 characters, of which none may be lost.
        QCOMPARE(suche->text().size(), grenze + 5 + 40000);
    }
}

// Three text panels of 220, 430 and at least 60 pixels, side by side; the last reaches the
// right edge, and what they say fits in them.
void TstLayout::statusZeile()
{
    auto f = gezeigtesFenster();
    QStatusBar *zeile = element<QStatusBar>(*f, "StatusBar");
    // A size grip would take room at the right end, where the last panel has to reach the edge.
    QVERIFY(!zeile->isSizeGripEnabled());
    QList<QLabel *> panels;
    for (QLabel *l : zeile->findChildren<QLabel *>())
        if (l->isVisible())
            panels << l;
    QCOMPARE(panels.size(), 3);
    // findChildren returns the labels in no particular order on screen, so they are sorted by
    // position before being addressed by index.
    std::sort(panels.begin(), panels.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
    QCOMPARE(panels.at(0)->width(), 220);
    QCOMPARE(panels.at(1)->width(), 430);
    QVERIFY(panels.at(2)->width() >= 60);
    QVERIFY(panels.at(0)->x() <= 2);
    for (int i = 1; i < 3; ++i) {
        // QRect::right() is the last column inside, hence the extra 1. A panel of 220 pixels at 0
        // ends at 219, and a neighbour at 222 leaves a gap of 2.
        const int luecke = panels.at(i)->x() - panels.at(i - 1)->geometry().right() - 1;
        QVERIFY2(luecke >= 0 && luecke <= 4, qPrintable(QString::number(luecke)));
    }
    QVERIFY2(zeile->width() - 1 - panels.at(2)->geometry().right() <= 2,
             qPrintable(QString::number(panels.at(2)->geometry().right())));
    for (int i = 0; i < 3; ++i) {
        QLabel *panel = panels.at(i);
        // Also ties the order on screen to the index the window uses for its texts.
        QCOMPARE(panel->text(), f->statusTextVon(i));
        // Compared with the inner area without the frame, as text wider than that would be cut
        // off.
        QVERIFY2(panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->contentsRect().width(),
                 qPrintable(panel->text()));
        QVERIFY(zeile->rect().contains(panel->geometry()));
    }
}

void TstLayout::dateiDialoge_data()
{
    QTest::addColumn<bool>("speichern");
    QTest::addColumn<QString>("titel");
    QTest::newRow("OpenDialog") << false << "Datei öffnen";
    QTest::newRow("SaveDialog") << true << "Datei speichern";
}

void TstLayout::dateiDialoge()
{
    QFETCH(bool, speichern);
    QFETCH(QString, titel);
    auto f = gezeigtesFenster();
    QFileDialog *d = speichern ? dateiDialog(*f, "SaveDialog") : dateiDialog(*f, "OpenDialog");
    // The row name is the object name of the dialog, so the helper must have returned the right
    // one of the two.
    QCOMPARE(d->objectName(), QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(d->windowTitle(), titel);
    QCOMPARE(d->nameFilters(), QStringList{QStringLiteral("TalmiroDatei TMD (*.tmd)")});
    QCOMPARE(d->defaultSuffix(), QStringLiteral("tmd"));
    // Both paths are made absolute before the comparison, so a different spelling of the program's
    // folder does not matter.
    QCOMPARE(d->directory().absolutePath(), QDir(QCoreApplication::applicationDirPath()).absolutePath());
    QCOMPARE(d->acceptMode(), speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The commands make their own checks: the file need not exist, replacing asks nothing.
    QCOMPARE(d->fileMode(), QFileDialog::AnyFile);
    QVERIFY(d->testOption(QFileDialog::DontConfirmOverwrite));
    QVERIFY(d->isSizeGripEnabled());
    QCOMPARE(d->parentWidget(), f.get());

    // A typed name without extension gets the default one; one with an extension keeps it.
    QTemporaryDir ordner;
    // An empty folder of its own keeps the result independent of the files next to the program.
    d->setDirectory(ordner.path());
    d->selectFile(QStringLiteral("katalog"));
    // The default extension is added when the selected files are read, not when the name is set.
    // value(0) gives an empty name instead of failing hard if nothing is selected.
    QCOMPARE(QFileInfo(d->selectedFiles().value(0)).fileName(), QStringLiteral("katalog.tmd"));
    d->selectFile(QStringLiteral("alt.tmd"));
    QCOMPARE(QFileInfo(d->selectedFiles().value(0)).fileName(), QStringLiteral("alt.tmd"));
}

// Expands to a main() that creates the application object and runs the slots. The .moc file is
// included afterwards because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TstLayout)
#include "tst_layout.moc"
