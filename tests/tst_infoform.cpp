/*
 * Checks an info dialog from the outside: the place, text, hint and frame of its parts, its window
 * properties, its focus rules, its pictures and the ways to close it. Each test builds a dialog of
 * its own, so no state passes from one dialog to the next, and reaches the parts by object name
 * through one lookup helper. Two tests are driven by tables, one row for each part and one for
 * each way of closing. The closing test runs the dialog modally and acts on it from a timer inside
 * its event loop.
 */
#include "ui/TInfoForm.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHelpEvent>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QtEndian>
#include <QtTest>

namespace {

// Looks through all descendants for a widget with this name and of type T. A missing name or a
// wrong type ends the whole program through qFatal, so callers use the pointer without a null
// check.
template <typename T>
T teil(const TInfoForm &dialog, const char *name)
{
    T w = dialog.findChild<T>(QLatin1String(name));
    if (!w)
        qFatal("part %s missing", name);
    return w;
}

// The hint a resting mouse would show on `w`.
QString gezeigterHinweis(QWidget *w)
{
    QToolTip::hideText();
    const QPoint mitte = w->rect().center();
    QHelpEvent ereignis(QEvent::ToolTip, mitte, w->mapToGlobal(mitte));
    // Sending the event directly spares the wait for a resting mouse. QApplication passes a tool
    // tip event that a widget ignores on to its parent, so a widget without a hint of its own
    // yields the hint of its container.
    QApplication::sendEvent(w, &ereignis);
    return QToolTip::text();
}

} // namespace

class TstInfoForm : public QObject {
    Q_OBJECT

    enum Schliessen {
        EnterAufBild,
        EnterAufOk,
        LeertasteAufOk,
        KlickAufOk,
        Schliessfeld,
        EscapeAufOk,
        EscapeAufDialog
    };

private slots:
    void teile_data();
    void teile();
    void beschriftungenPassen();
    void fenster();
    void zeigtSichImmerAnDerselbenStelle();
    void nurOkNimmtDenFokus();
    void logoHat48Und32PixelMit256Farben();
    void bilder();
    void schliessen_data();
    void schliessen();
};

// One row for each named part. The position is relative to the container in the third column, not
// to the dialog. The last two columns differ where a part has no hint of its own: ImageLogo has an
// empty one but shows that of PanelEntwicklung.
void TstInfoForm::teile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("klasse");
    QTest::addColumn<QString>("behaelter");
    QTest::addColumn<QRect>("lage");
    QTest::addColumn<QString>("beschriftung");
    QTest::addColumn<QString>("eigenerHinweis");
    QTest::addColumn<QString>("gezeigterHinweis");

    const QString team = QStringLiteral("EntwicklerTeam");
    QTest::newRow("Image") << "Image"
                           << "QLabel"
                           << "TInfoForm" << QRect(16, 16, 233, 169) << "" << team << team;
    QTest::newRow("PanelEntwickler") << "PanelEntwickler"
                                     << "QFrame"
                                     << "TInfoForm" << QRect(272, 16, 121, 169) << "" << team << team;
    const char *rollen[5][2] = {{"Projektleitung", "Leitung"},
                                {"Programmierung", "Code"},
                                {"Gestaltung", "Design"},
                                {"Qualitätsprüfung", "Prüfung"},
                                {"Dokumentation", "Doku"}};
    // The panels are 32 pixels apart and 25 high: the tops are 8, 40, 72, 104 and 136, and the
    // last one ends at 161, inside the 169 of the container.
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("PanelEntwickler%1").arg(i + 1);
        QTest::newRow(qPrintable(name)) << name << "QLabel"
                                        << "PanelEntwickler" << QRect(8, 8 + 32 * i, 105, 25)
                                        << QString::fromUtf8(rollen[i][0]) << rollen[i][1] << rollen[i][1];
    }
    // The leading blanks belong to the expected text: they push the visible part of the centred
    // line to the right, clear of the logo that lies on the same panel.
    QTest::newRow("PanelEntwicklung") << "PanelEntwicklung"
                                      << "QLabel"
                                      << "TInfoForm" << QRect(16, 192, 233, 49) << "         Qt 6.4 - Linux - 2026"
                                      << "Systeminformation"
                                      << "Systeminformation";
    QTest::newRow("ImageLogo") << "ImageLogo"
                               << "QLabel"
                               << "PanelEntwicklung" << QRect(8, 8, 33, 33) << ""
                               << ""
                               << "Systeminformation";
    QTest::newRow("BitBtnOK") << "BitBtnOK"
                              << "QPushButton"
                              << "TInfoForm" << QRect(328, 216, 67, 25) << "OK"
                              << "OK"
                              << "OK";
}

void TstInfoForm::teile()
{
    QFETCH(QString, name);
    QFETCH(QString, klasse);
    QFETCH(QString, behaelter);
    QFETCH(QRect, lage);
    QFETCH(QString, beschriftung);
    QFETCH(QString, eigenerHinweis);
    QFETCH(QString, gezeigterHinweis);

    TInfoForm dialog;
    dialog.show();
    QWidget *w = teil<QWidget *>(dialog, qPrintable(name));
    // This compares the exact class, so a subclass with its own meta-object would fail here
    // although the lookup by QWidget accepts it.
    QCOMPARE(w->metaObject()->className(), klasse);
    QCOMPARE(w->parentWidget()->objectName(), behaelter);
    QCOMPARE(w->geometry(), lage);
    // Read as a property because the parts share no text method. A plain QFrame has no such
    // property, which gives an empty string and matches its row.
    QCOMPARE(w->property("text").toString(), beschriftung);
    QCOMPARE(w->toolTip(), eigenerHinweis);
    // The leading colons are needed: the fetched variable of the same name hides the function.
    QCOMPARE(::gezeigterHinweis(w), gezeigterHinweis);

    // The name prefix picks the framed parts. QLabel derives from QFrame, so the cast fits both
    // kinds of panel; only the labels have an alignment to check.
    if (name.startsWith(QLatin1String("Panel"))) {
        auto *panel = qobject_cast<QFrame *>(w);
        QCOMPARE(panel->frameShape(), QFrame::Panel);
        QCOMPARE(panel->frameShadow(), QFrame::Raised);
        QCOMPARE(panel->lineWidth(), 1);
        if (auto *label = qobject_cast<QLabel *>(w))
            QCOMPARE(label->alignment(), Qt::AlignCenter);
    }
    QToolTip::hideText();
}

// Measures the texts with the font each label really uses, so a substitute font that runs too wide
// shows up here.
void TstInfoForm::beschriftungenPassen()
{
    TInfoForm dialog;
    for (int i = 1; i <= 5; ++i) {
        auto *panel = teil<QLabel *>(dialog, qPrintable(QStringLiteral("PanelEntwickler%1").arg(i)));
        QVERIFY2(panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->contentsRect().width(),
                 qPrintable(panel->text()));
    }

    // The centred system line must start to the right of the logo and end inside its panel.
    auto *zeile = teil<QLabel *>(dialog, "PanelEntwicklung");
    const QFontMetrics fm = zeile->fontMetrics();
    const QString text = zeile->text();
    // The difference in length counts the blanks at both ends. It equals the leading ones only
    // because the line has none at its end.
    const QString blanks = text.left(text.size() - QStringView(text).trimmed().size());
    const QRect innen = zeile->contentsRect();
    // Recomputes where centring puts the text. With contents from 1 to 231 and a text 171 pixels
    // wide, it starts at 1 + (231 - 171) / 2 = 31; if the blanks take 27 of these, the first
    // letter stands at 58.
    const int anfang = innen.left() + (innen.width() - fm.horizontalAdvance(text)) / 2;
    const int sichtbarAb = anfang + fm.horizontalAdvance(blanks);
    // The logo is a child of this panel, so both positions count from the same corner.
    // QRect::right() is the last pixel inside: 8 + 33 - 1 = 40, so the text must start beyond 42.
    const int logoEnde = teil<QLabel *>(dialog, "ImageLogo")->geometry().right();
    QVERIFY2(sichtbarAb > logoEnde + 2, qPrintable(QString::number(sichtbarAb)));
    QVERIFY(anfang + fm.horizontalAdvance(text) < innen.right());
}

void TstInfoForm::fenster()
{
    TInfoForm dialog;
    QVERIFY(!dialog.isVisible());
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("   Info"));
    QCOMPARE(dialog.size(), QSize(409, 257));
    // Minimum and maximum equal to the size mean that the user cannot resize the window.
    QCOMPARE(dialog.minimumSize(), QSize(409, 257));
    QCOMPARE(dialog.maximumSize(), QSize(409, 257));
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(dialog.toolTip(), QStringLiteral("InformationsFormular"));
    QCOMPARE(dialog.font().pointSize(), 8);
    // This is the family asked for, not the one found on the machine; the style hint below guides
    // the choice of a substitute.
    QCOMPARE(dialog.font().families().value(0), QStringLiteral("MS Sans Serif"));
    QCOMPARE(dialog.font().styleHint(), QFont::SansSerif);
    QCOMPARE(dialog.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
}

// The expected place is absolute on the screen, whatever the position of the parent. Moving both
// windows after the first round proves that the place is set at each showing and not just once.
void TstInfoForm::zeigtSichImmerAnDerselbenStelle()
{
    QWidget hauptfenster;
    hauptfenster.move(600, 500);
    hauptfenster.show();
    TInfoForm dialog(&hauptfenster);
    for (int mal = 0; mal < 2; ++mal) {
        dialog.show();
        QCOMPARE(dialog.frameGeometry().topLeft(), QPoint(321, 245));
        dialog.hide();
        dialog.move(10, 20);
        hauptfenster.move(50, 60);
    }
}

// The default button keeps the focus because no other widget accepts it, not even the dialog
// itself.
void TstInfoForm::nurOkNimmtDenFokus()
{
    TInfoForm dialog;
    auto *ok = teil<QPushButton *>(dialog, "BitBtnOK");
    QVERIFY(ok->isDefault());
    const QList<QWidget *> alle = dialog.findChildren<QWidget *>();
    for (QWidget *w : alle) {
        if (w != ok)
            QVERIFY2(w->focusPolicy() == Qt::NoFocus, qPrintable(w->objectName()));
    }
    QCOMPARE(dialog.focusPolicy(), Qt::NoFocus);

    dialog.show();
    // Without an active window QApplication has no focus widget, so the comparison must wait for
    // this.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), ok);
    // Tab finds no other widget to go to, so the focus stays where it is.
    QTest::keyClick(ok, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ok);
}

// Reads the icon's directory and bitmap headers byte by byte, because a decoded image no longer
// tells the colour depth stored in the file. The corners and the edge are then checked on the
// decoded images.
void TstInfoForm::logoHat48Und32PixelMit256Farben()
{
    QFile datei(QStringLiteral(":/info/logo.ico"));
    TInfoForm dialog; // registers the pictures
    // Opening has to come after the dialog is built, since the resource does not exist before; the
    // QFile object itself may be made earlier.
    QVERIFY(datei.open(QIODevice::ReadOnly));
    const QByteArray d = datei.readAll();
    auto wort = [&](int stelle) { return qFromLittleEndian<quint16>(d.constData() + stelle); };
    auto doppelwort = [&](int stelle) { return qFromLittleEndian<quint32>(d.constData() + stelle); };

    QCOMPARE(wort(2), quint16(1)); // an icon, not a cursor
    QList<int> groessen;
    for (int i = 0; i < wort(4); ++i) {
        // The directory follows a header of 6 bytes with 16 bytes for each image: the second entry
        // starts at 22, and the offset of its bitmap is read at 34.
        const int eintrag = 6 + 16 * i;
        const int breite = quint8(d.at(eintrag)), hoehe = quint8(d.at(eintrag + 1));
        QCOMPARE(breite, hoehe);
        const int bild = int(doppelwort(eintrag + 12));
        // The width in the bitmap's own header must agree with the one in the directory.
        QCOMPARE(int(doppelwort(bild + 4)), breite);
        QCOMPARE(wort(bild + 14), quint16(8)); // bits per pixel: 256 colours
        groessen << breite;
    }
    // The order of the images in the file does not matter, but an additional or a repeated size
    // fails.
    std::sort(groessen.begin(), groessen.end());
    QCOMPARE(groessen, QList<int>({32, 48}));

    // Rounded corners: the corner is see-through, the middle of the top edge blue.
    QImageReader leser(&datei);
    // readAll() left the file at its end, and the reader starts from the current position.
    datei.seek(0);
    for (int i = 0; i < leser.imageCount(); ++i) {
        QVERIFY(leser.jumpToImage(i));
        const QImage bild = leser.read();
        QCOMPARE(qAlpha(bild.pixel(0, 0)), 0);
        const QColor rand = bild.pixelColor(bild.width() / 2, 1);
        QVERIFY(rand.blue() > 150 && rand.red() < 100 && rand.green() < 120);
    }
}

void TstInfoForm::bilder()
{
    TInfoForm dialog;
    // The dialog above must exist first, as it registers the resource.
    QCOMPARE(QImageReader(QStringLiteral(":/info/team.jpg")).format(), QByteArray("jpeg"));
    auto *image = teil<QLabel *>(dialog, "Image");
    QVERIFY(!image->pixmap().isNull());
    QVERIFY(image->hasScaledContents());

    auto *logo = teil<QLabel *>(dialog, "ImageLogo");
    // The size is independent of the screen's scale factor. Without scaled contents the logo is
    // not stretched to its label of 33 by 33.
    QCOMPARE(logo->pixmap().deviceIndependentSize(), QSizeF(32, 32));
    QVERIFY(!logo->hasScaledContents());
    // The mask drops flags that do not concern the position.
    QCOMPARE(logo->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask), Qt::AlignLeft | Qt::AlignTop);

    QVERIFY(!teil<QPushButton *>(dialog, "BitBtnOK")->icon().isNull());
}

void TstInfoForm::schliessen_data()
{
    QTest::addColumn<int>("weg");
    QTest::addColumn<bool>("geschlossen");
    QTest::newRow("Enter auf dem Bild") << int(EnterAufBild) << true;
    QTest::newRow("Enter auf OK") << int(EnterAufOk) << true;
    QTest::newRow("Leertaste auf OK") << int(LeertasteAufOk) << true;
    QTest::newRow("Klick auf OK") << int(KlickAufOk) << true;
    QTest::newRow("Schliessfeld") << int(Schliessfeld) << true;
    QTest::newRow("Escape auf OK") << int(EscapeAufOk) << false;
    QTest::newRow("Escape auf dem Dialog") << int(EscapeAufDialog) << false;
}

void TstInfoForm::schliessen()
{
    QFETCH(int, weg);
    QFETCH(bool, geschlossen);

    TInfoForm dialog;
    auto *ok = teil<QPushButton *>(dialog, "BitBtnOK");
    auto *bild = teil<QLabel *>(dialog, "Image");
    // Any value other than QDialog's own results, 0 and 1, would serve to mark a dialog that
    // stayed open.
    constexpr int NochOffen = 77;
    // exec() blocks, so the action is queued beforehand and runs once the dialog's event loop
    // turns.
    QTimer::singleShot(0, &dialog, [&] {
        switch (weg) {
        // The picture does not handle the key, so it travels up to the dialog, which presses its
        // default button.
        case EnterAufBild: QTest::keyClick(bild, Qt::Key_Return); break;
        case EnterAufOk: QTest::keyClick(ok, Qt::Key_Enter); break;
        case LeertasteAufOk: QTest::keyClick(ok, Qt::Key_Space); break;
        case KlickAufOk: QTest::mouseClick(ok, Qt::LeftButton); break;
        case Schliessfeld: dialog.close(); break;
        case EscapeAufOk: QTest::keyClick(ok, Qt::Key_Escape); break;
        case EscapeAufDialog: QTest::keyClick(&dialog, Qt::Key_Escape); break;
        }
        // A dialog that ignored the action is ended here with the marker; otherwise exec() would
        // never return. This is the expected path for both Escape rows, where QDialog by itself
        // would close.
        if (dialog.isVisible())
            dialog.done(NochOffen);
    });
    const int ergebnis = dialog.exec();
    QCOMPARE(ergebnis != NochOffen, geschlossen);
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(TstInfoForm)
#include "tst_infoform.moc"
