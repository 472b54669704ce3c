/*
 * Shows a modal message box and returns the user's answer. zeigen() and stopp() build the box on
 * the stack; its constructor picks title and icon, wraps the text and centres the finished box,
 * and ausfuehren() then blocks until it closes. Buttons, the J and N keys, Escape and the window's
 * close button lead to beantworten(), which stores the answer in m_antwort before it ends the
 * dialog. Callers get that member, not the result code of exec().
 */
#include "ui/Meldungsfenster.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

const char *const Programmtitel = "Talmiro (TLM)";

// `titel` points to a UTF-8 literal, which the constructor decodes with fromUtf8() because of the
// umlaut in "Bestätigung".
struct Aussehen {
    const char *titel;
    QStyle::StandardPixmap symbol;
};

Aussehen aussehenVon(Meldungsfenster::Sorte sorte)
{
    switch (sorte) {
    case Meldungsfenster::Sorte::Bestaetigung: return {"Bestätigung", QStyle::SP_MessageBoxQuestion};
    case Meldungsfenster::Sorte::Information: return {"Information", QStyle::SP_MessageBoxInformation};
    case Meldungsfenster::Sorte::Fehler: return {"Fehler", QStyle::SP_MessageBoxCritical};
    case Meldungsfenster::Sorte::Stopp: break;
    }
    // Reached for Stopp, which has the icon of an error but the program's name as its title.
    return {Programmtitel, QStyle::SP_MessageBoxCritical};
}

// The screen the box belongs on: its parent's, else the active window's, else the primary one.
QScreen *bildschirmFuer(const QWidget *eltern)
{
    const QWidget *bezug = eltern ? eltern->window() : QApplication::activeWindow();
    if (bezug && bezug->screen())
        return bezug->screen();
    // Can be null when there is no screen, so the constructor and mittigAuf() check for it.
    return QGuiApplication::primaryScreen();
}

// Every carriage return breaks the line; a lone line feed or CR LF counts as one break too.
QStringList absaetzeVon(QString text)
{
    // CR LF has to be replaced first: otherwise "a\r\nb" would become "a\r\rb" and gain an empty
    // paragraph.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return text.split(QLatin1Char('\r'));
}

// Breaks one paragraph into lines no wider than `breite`: between words, and inside a word only
// when the word alone is wider (a long path must not be cut off). QLabel's own word wrap cannot
// break inside a word, so the box shows the lines laid out here.
QStringList zeilenVon(const QString &absatz, const QFont &schrift, int breite)
{
    // An empty paragraph stays one empty line, which keeps blank lines in the message.
    if (absatz.isEmpty())
        return {QString()};
    QTextLayout satz(absatz, schrift);
    QTextOption umbruch;
    umbruch.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    satz.setTextOption(umbruch);
    QStringList zeilen;
    satz.beginLayout();
    for (QTextLine zeile = satz.createLine(); zeile.isValid(); zeile = satz.createLine()) {
        // The width must be set before the line is read: it decides how many characters the line
        // takes and where the next one starts.
        zeile.setLineWidth(breite);
        // "ab cd" broken after the blank gives "ab ", trimmed to "ab". The paragraph's last line
        // keeps its trailing blanks, and a line of blanks alone keeps one.
        QString stueck = absatz.mid(zeile.textStart(), zeile.textLength());
        // The blank at which a line was broken stays out of sight.
        if (zeile.textStart() + zeile.textLength() < absatz.size())
            while (stueck.size() > 1 && stueck.back().isSpace())
                stueck.chop(1);
        zeilen << stueck;
    }
    satz.endLayout();
    return zeilen;
}

QString umbrochen(const QString &text, const QFont &schrift, int breite)
{
    QStringList zeilen;
    for (const QString &absatz : absaetzeVon(text))
        zeilen << zeilenVon(absatz, schrift, breite);
    return zeilen.join(QLatin1Char('\n'));
}

} // namespace

// m_antwort starts with the value that closing the window gives: Abgebrochen where Ja and Nein are
// offered, otherwise Ok.
Meldungsfenster::Meldungsfenster(QWidget *eltern, Sorte sorte, const QString &text)
    : QDialog(eltern, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_mitJaNein(sorte == Sorte::Bestaetigung),
      m_antwort(m_mitJaNein ? Dialoge::Antwort::Abgebrochen : Dialoge::Antwort::Ok)
{
    const Aussehen aussehen = aussehenVon(sorte);
    const QString titel = QString::fromUtf8(aussehen.titel);
    const QString zeilentext = absaetzeVon(text).join(QLatin1Char('\n'));
    setWindowTitle(titel);
    setAccessibleName(titel);
    setAccessibleDescription(zeilentext);

    auto *symbol = new QLabel(this);
    symbol->setObjectName(QStringLiteral("symbol"));
    const int symbolGroesse = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    symbol->setPixmap(style()->standardIcon(aussehen.symbol, nullptr, this).pixmap(symbolGroesse));
    symbol->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    QScreen *bildschirm = bildschirmFuer(eltern);
    // Half the screen's width limits a line, 960 pixels on a screen 1920 wide; without a screen it
    // is 400.
    const int hoechstBreite = bildschirm ? bildschirm->geometry().width() / 2 : 400;

    auto *meldung = new QLabel(this);
    meldung->setObjectName(QStringLiteral("text"));
    meldung->setTextFormat(Qt::PlainText);
    // Measured in the label's own font, since another font's widths would put the breaks in the
    // wrong places.
    meldung->setText(umbrochen(text, meldung->font(), hoechstBreite));
    // Screen readers get the text as written, not as it happens to be wrapped.
    meldung->setAccessibleName(zeilentext);
    meldung->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *inhalt = new QHBoxLayout;
    inhalt->setSpacing(16);
    inhalt->addWidget(symbol, 0, Qt::AlignTop);
    inhalt->addWidget(meldung, 1);

    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    if (m_mitJaNein) {
        knopfHinzufuegen(knoepfe, QStringLiteral("&Ja"), Dialoge::Antwort::Ja, true);
        knopfHinzufuegen(knoepfe, QStringLiteral("&Nein"), Dialoge::Antwort::Nein, false);
    } else {
        knopfHinzufuegen(knoepfe, QStringLiteral("OK"), Dialoge::Antwort::Ok, true);
    }
    knoepfe->addStretch();

    auto *spalte = new QVBoxLayout(this);
    spalte->setSizeConstraint(QLayout::SetFixedSize);
    spalte->setSpacing(16);
    spalte->addLayout(inhalt);
    spalte->addLayout(knoepfe);
    // Lays the box out now, so that width() and height() are final when mittigAuf() uses them.
    spalte->activate();

    mittigAuf(bildschirm);
}

void Meldungsfenster::knopfHinzufuegen(QHBoxLayout *reihe, const QString &beschriftung, Dialoge::Antwort antwort,
                                       bool vorgabe)
{
    auto *knopf = new QPushButton(beschriftung, this);
    knopf->setMinimumWidth(75);
    knopf->setDefault(vorgabe);
    // Focus goes to the default button, so Enter and the space bar press the same one at first.
    if (vorgabe)
        knopf->setFocus();
    connect(knopf, &QPushButton::clicked, this, [this, antwort] { beantworten(antwort); });
    reihe->addWidget(knopf);
}

void Meldungsfenster::mittigAuf(const QScreen *bildschirm)
{
    if (!bildschirm)
        return;
    const QRect flaeche = bildschirm->availableGeometry();
    // A box of 400 by 200 on an area centred at (960, 520) moves to (760, 420).
    move(flaeche.center() - QPoint(width() / 2, height() / 2));
}

Dialoge::Antwort Meldungsfenster::ausfuehren()
{
    exec();
    return m_antwort;
}

void Meldungsfenster::beantworten(Dialoge::Antwort antwort)
{
    m_antwort = antwort;
    // The result code only sets Nein apart from the other answers; m_antwort holds the exact one.
    QDialog::done(antwort == Dialoge::Antwort::Nein ? QDialog::Rejected : QDialog::Accepted);
}

// QDialog calls this on Escape, which therefore means Nein in a question, whereas closing the
// window means Abgebrochen.
void Meldungsfenster::reject()
{
    beantworten(m_mitJaNein ? Dialoge::Antwort::Nein : Dialoge::Antwort::Ok);
}

void Meldungsfenster::keyPressEvent(QKeyEvent *ereignis)
{
    // J and N answer without Alt, as in the platform's own boxes.
    const Qt::KeyboardModifiers erlaubt = Qt::ShiftModifier | Qt::AltModifier;
    // Shift+J leaves no modifier after masking and answers; Ctrl+J leaves Control and goes to
    // QDialog, as do all keys in a box without Ja and Nein.
    const bool jaOderNein = ereignis->key() == Qt::Key_J || ereignis->key() == Qt::Key_N;
    if (m_mitJaNein && jaOderNein && (ereignis->modifiers() & ~erlaubt) == Qt::NoModifier)
        beantworten(ereignis->key() == Qt::Key_J ? Dialoge::Antwort::Ja : Dialoge::Antwort::Nein);
    else
        QDialog::keyPressEvent(ereignis);
}

// Replaces QDialog's handler, which would call reject() and turn Abgebrochen into Nein. A box
// already hidden keeps the answer it has.
void Meldungsfenster::closeEvent(QCloseEvent *ereignis)
{
    if (isVisible())
        beantworten(m_mitJaNein ? Dialoge::Antwort::Abgebrochen : Dialoge::Antwort::Ok);
    ereignis->accept();
}

// Stopp has no counterpart in Dialoge::Art and comes only from stopp(); a value not listed is
// shown as an error.
Meldungsfenster::Sorte Meldungsfenster::sorteFuer(Dialoge::Art art)
{
    switch (art) {
    case Dialoge::Art::Bestaetigung: return Sorte::Bestaetigung;
    case Dialoge::Art::Information: return Sorte::Information;
    case Dialoge::Art::Fehler: break;
    }
    return Sorte::Fehler;
}

Dialoge::Antwort Meldungsfenster::zeigen(QWidget *eltern, Dialoge::Art art, const QString &text)
{
    Meldungsfenster box(eltern, sorteFuer(art), text);
    return box.ausfuehren();
}

// The answer is dropped, since without Ja and Nein it can only be Ok.
void Meldungsfenster::stopp(QWidget *eltern, const QString &text)
{
    Meldungsfenster box(eltern, Sorte::Stopp, text);
    box.ausfuehren();
}
