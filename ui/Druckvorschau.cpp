/*
 * Shows a report page by page while it is still being laid out, and prints it. neuSetzen()
 * replaces the layout with a new one for the printer's current page; a timer then drives
 * umbruchSchritt(), which works in short slices and passes the finished pages to the view through
 * anzeigen(). Page setup, orientation and the description option all lead back to neuSetzen().
 * Exceptions from layout, painting or printing are kept in m_fehler and close the dialog, and
 * zeigen() throws them again after exec(). Printing uses the finished layout unless the print
 * dialog changed the page.
 */
#include "ui/Druckvorschau.h"

#include "bericht/Berichtsinhalt.h"
#include "bericht/Berichtsseiten.h"
#include "ui/Seitenansicht.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <climits>

namespace {

// A step of the layout takes no longer than this, so that the window answers in between.
constexpr int SchrittMs = 40;
// Short work finishes without a progress box flashing up.
constexpr int FortschrittAbMs = 500;

// Only the size of the printable area is used, with its corner moved to (0, 0), because a painter
// on the printer has its origin at that corner and not at the sheet's edge.
Berichtsseiten::Gestalt gestalt(const QPrinter &drucker, bool mitBeschreibung)
{
    const QRectF seite(QPointF(0, 0), drucker.pageLayout().paintRectPixels(drucker.resolution()).size());
    return {seite, Berichtsseiten::standardSchrift(), mitBeschreibung};
}

// Qt's spin boxes and progress boxes count in int; a larger count stops at INT_MAX instead of
// turning negative.
int gekappt(std::size_t wert)
{
    return int(std::min<std::size_t>(wert, INT_MAX));
}

// Rounds to whole percent, halves away from zero: 0.125 becomes "13 %".
QString prozent(double anteil)
{
    return QStringLiteral("%1 %").arg(std::lround(anteil * 100));
}

} // namespace

Druckvorschau::Druckvorschau(const Berichtsinhalt &inhalt, QPrinter &drucker, QWidget *eltern)
    : QDialog(eltern), m_inhalt(inhalt), m_drucker(drucker)
{
    setWindowTitle(QStringLiteral("Druckvorschau"));
    m_ansicht = new Seitenansicht([this](QPainter &maler, std::size_t seite) {
        // A failure must not pass through Qt's event loop: it is kept, and the preview closes.
        if (m_fehler)
            return;
        try {
            seiteZeichnen(maler, seite);
        } catch (...) {
            m_fehler = std::current_exception();
            // Waits until the current painting has returned; closing the dialog right here would
            // hide the view in the middle of its own paint event.
            QTimer::singleShot(0, this, &Druckvorschau::fehlgeschlagen);
        }
    });
    m_umbruch = new QTimer(this);
    // With an interval of 0 the timer fires each time the event loop has handled its pending
    // events, so input and painting get their turn between two layout steps.
    m_umbruch->setInterval(0);
    connect(m_umbruch, &QTimer::timeout, this, &Druckvorschau::umbruchSchritt);
    // The tools must exist before the view's signals are connected and before neuSetzen() runs,
    // since both write to widgets created here, such as m_seitenzahl and m_zoom.
    werkzeugeAnlegen();
    connect(m_ansicht, &Seitenansicht::seiteGewechselt, this, &Druckvorschau::seiteGewechselt);
    connect(m_ansicht, &Seitenansicht::zoomGeaendert, this, &Druckvorschau::zoomAnzeigen);
    const QRect platz = (eltern ? eltern->screen() : screen())->availableGeometry();
    // On a free screen area of 1920 by 1080 this gives 900 by 972; on one 800 wide the width
    // shrinks to 720.
    resize(std::min(900, platz.width() * 9 / 10), platz.height() * 9 / 10);
    m_ansicht->setFocus();
    neuSetzen();
}

Druckvorschau::~Druckvorschau() = default;

// Makes an action with its icon in the sizes Qt's own preview resources offer. A size that is not
// there is left out, and without an icon the tool bar shows the text, as for "mit Beschreibung".
// The action is also added to the dialog, so that its shortcut does not depend on the tool bar's
// button being visible.
QAction *Druckvorschau::aktion(const QString &text, const QString &bild, const QKeySequence &taste)
{
    auto *a = new QAction(text, this);
    const QString pfad = QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/%1-%2.png");
    QIcon icon;
    for (const int groesse : {24, 32})
        if (QFile::exists(pfad.arg(bild).arg(groesse)))
            icon.addFile(pfad.arg(bild).arg(groesse), QSize(groesse, groesse));
    a->setIcon(icon);
    if (!taste.isEmpty()) {
        a->setShortcut(taste);
        a->setToolTip(QStringLiteral("%1 (%2)").arg(text, taste.toString(QKeySequence::NativeText)));
    }
    addAction(a);
    return a;
}

void Druckvorschau::werkzeugeAnlegen()
{
    auto *leiste = new QToolBar(this);
    leiste->setAccessibleName(QStringLiteral("Werkzeuge der Druckvorschau"));
    leiste->setIconSize(QSize(24, 24));

    zoomWerkzeuge(leiste);
    lageWerkzeuge(leiste);
    blaetterWerkzeuge(leiste);
    druckWerkzeuge(leiste);

    auto *anordnung = new QVBoxLayout(this);
    anordnung->setContentsMargins(0, 0, 0, 0);
    anordnung->setSpacing(0);
    anordnung->addWidget(leiste);
    anordnung->addWidget(m_ansicht, 1);
}

void Druckvorschau::zoomWerkzeuge(QToolBar *leiste)
{
    m_breite = aktion(QStringLiteral("Seitenbreite"), QStringLiteral("zoom-fit-width"));
    m_ganzeSeite = aktion(QStringLiteral("Ganze Seite"), QStringLiteral("zoom-fit-page"));
    auto *anpassung = new QActionGroup(this);
    for (QAction *a : {m_breite, m_ganzeSeite}) {
        a->setCheckable(true);
        anpassung->addAction(a);
        leiste->addAction(a);
    }
    // Lets both actions be unchecked at once, the state zoomAnzeigen() sets when the zoom is a
    // free percentage that follows neither fit.
    anpassung->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    m_breite->setChecked(true);
    connect(m_breite, &QAction::triggered, this, [this] { m_ansicht->anpassen(Seitenansicht::Anpassung::Breite); });
    connect(m_ganzeSeite, &QAction::triggered, this,
            [this] { m_ansicht->anpassen(Seitenansicht::Anpassung::GanzeSeite); });

    m_zoom = new QComboBox(leiste);
    m_zoom->setEditable(true);
    m_zoom->setAccessibleName(QStringLiteral("Zoom"));
    m_zoom->setToolTip(QStringLiteral("Zoom"));
    // A typed percentage is applied but does not join the list of fixed steps.
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    for (const double anteil : {0.125, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 4.0})
        m_zoom->addItem(prozent(anteil), anteil);
    // Takes "85", "85%" and "85 %". A zero also passes and is sorted out in zoomEingegeben().
    m_zoom->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{1,3} ?%?")), m_zoom));
    connect(m_zoom->lineEdit(), &QLineEdit::editingFinished, this, &Druckvorschau::zoomEingegeben);
    connect(m_zoom, &QComboBox::activated, this, &Druckvorschau::zoomEingegeben);
    leiste->addWidget(m_zoom);
    QAction *verkleinern = aktion(QStringLiteral("Verkleinern"), QStringLiteral("zoom-out"), QKeySequence::ZoomOut);
    QAction *vergroessern = aktion(QStringLiteral("Vergrößern"), QStringLiteral("zoom-in"), QKeySequence::ZoomIn);
    // Dividing by the factor that enlarging multiplies by makes the two steps cancel out: 100 % to
    // 125 % and back to 100 %.
    connect(verkleinern, &QAction::triggered, this, [this] { m_ansicht->zoomSetzen(m_ansicht->zoom() / 1.25); });
    connect(vergroessern, &QAction::triggered, this, [this] { m_ansicht->zoomSetzen(m_ansicht->zoom() * 1.25); });
    leiste->addAction(verkleinern);
    leiste->addAction(vergroessern);
    leiste->addSeparator();
}

void Druckvorschau::lageWerkzeuge(QToolBar *leiste)
{
    m_hoch = aktion(QStringLiteral("Hochformat"), QStringLiteral("layout-portrait"));
    m_quer = aktion(QStringLiteral("Querformat"), QStringLiteral("layout-landscape"));
    auto *lage = new QActionGroup(this);
    for (QAction *a : {m_hoch, m_quer}) {
        a->setCheckable(true);
        lage->addAction(a);
        leiste->addAction(a);
        // Connected to triggered, which setChecked() does not emit: neuSetzen() checks the
        // matching action itself and would otherwise start over from within.
        connect(a, &QAction::triggered, this, [this, a] {
            m_drucker.setPageOrientation(a == m_quer ? QPageLayout::Landscape : QPageLayout::Portrait);
            neuSetzen();
        });
    }
    leiste->addSeparator();
}

void Druckvorschau::blaetterWerkzeuge(QToolBar *leiste)
{
    QAction *erste = aktion(QStringLiteral("Erste Seite"), QStringLiteral("go-first"), Qt::CTRL | Qt::Key_Home);
    QAction *vorige = aktion(QStringLiteral("Vorherige Seite"), QStringLiteral("go-previous"), Qt::Key_PageUp);
    QAction *naechste = aktion(QStringLiteral("Nächste Seite"), QStringLiteral("go-next"), Qt::Key_PageDown);
    QAction *letzte = aktion(QStringLiteral("Letzte Seite"), QStringLiteral("go-last"), Qt::CTRL | Qt::Key_End);
    connect(erste, &QAction::triggered, this, [this] { m_ansicht->seiteZeigen(0); });
    connect(vorige, &QAction::triggered, this, [this] {
        // Page indexes are unsigned, so going back from page 0 would wrap to a huge number.
        if (m_ansicht->aktuelleSeite() > 0)
            m_ansicht->seiteZeigen(m_ansicht->aktuelleSeite() - 1);
    });
    connect(naechste, &QAction::triggered, this, [this] { m_ansicht->seiteZeigen(m_ansicht->aktuelleSeite() + 1); });
    connect(letzte, &QAction::triggered, this, [this] { m_ansicht->seiteZeigen(m_ansicht->anzahlSeiten() - 1); });
    leiste->addAction(erste);
    leiste->addAction(vorige);
    m_seitenzahl = new QSpinBox(leiste);
    m_seitenzahl->setAccessibleName(QStringLiteral("Seite"));
    m_seitenzahl->setToolTip(QStringLiteral("Seite"));
    m_seitenzahl->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_seitenzahl->setAlignment(Qt::AlignRight);
    // Typing "12" must not jump to page 1 on the way; the value counts once the entry is finished.
    m_seitenzahl->setKeyboardTracking(false);
    m_seitenzahl->setMinimum(1);
    connect(m_seitenzahl, &QSpinBox::valueChanged, this, [this](int seite) {
        // The box counts from 1 and the view from 0, so entry 5 shows page index 4. Nothing is
        // sent when the view already stands there.
        if (std::size_t(seite - 1) != m_ansicht->aktuelleSeite())
            m_ansicht->seiteZeigen(std::size_t(seite - 1));
    });
    leiste->addWidget(m_seitenzahl);
    m_vonSeiten = new QLabel(leiste);
    m_vonSeiten->setContentsMargins(4, 0, 4, 0);
    leiste->addWidget(m_vonSeiten);
    leiste->addAction(naechste);
    leiste->addAction(letzte);
    leiste->addSeparator();
}

void Druckvorschau::druckWerkzeuge(QToolBar *leiste)
{
    QAction *einrichten = aktion(QStringLiteral("Seite einrichten"), QStringLiteral("page-setup"));
    connect(einrichten, &QAction::triggered, this, &Druckvorschau::seiteEinrichten);
    m_drucken = aktion(QStringLiteral("Drucken"), QStringLiteral("printer"), QKeySequence::Print);
    connect(m_drucken, &QAction::triggered, this, &Druckvorschau::drucken);
    leiste->addAction(einrichten);
    leiste->addAction(m_drucken);
    leiste->addSeparator();
    m_beschreibung = aktion(QStringLiteral("mit Beschreibung"), QString());
    m_beschreibung->setCheckable(true);
    m_beschreibung->setChecked(true);
    // Connected only after setChecked(true), because toggled also fires for changes made in code
    // and the layout must not start while the tools are still being built.
    connect(m_beschreibung, &QAction::toggled, this, &Druckvorschau::neuSetzen);
    leiste->addAction(m_beschreibung);
}

// Starts the layout again for the printer's page as it is now: the first step at once.
void Druckvorschau::neuSetzen()
{
    (m_drucker.pageLayout().orientation() == QPageLayout::Landscape ? m_quer : m_hoch)->setChecked(true);
    // A restart in the middle of a layout still has the box of the abandoned one.
    delete m_fortschritt;
    m_fortschritt = new QProgressDialog(QStringLiteral("Die Seiten werden gesetzt ..."), QStringLiteral("Abbrechen"), 0,
                                        gekappt(m_inhalt.anzahl()), this);
    m_fortschritt->setWindowTitle(windowTitle());
    // The pages already finished can be read while the rest is being laid out.
    m_fortschritt->setWindowModality(Qt::NonModal);
    m_fortschritt->setMinimumDuration(FortschrittAbMs);
    // Reaching the maximum neither resets nor hides the box; umbruchSchritt() deletes it when the
    // layout is done.
    m_fortschritt->setAutoReset(false);
    m_fortschritt->setAutoClose(false);
    // Cancelling gives up the whole preview, not just the layout.
    connect(m_fortschritt, &QProgressDialog::canceled, this, &QDialog::reject);
    m_fortschritt->setValue(0);

    m_seiten = std::make_unique<Berichtsseiten>(m_inhalt, gestalt(m_drucker, m_beschreibung->isChecked()), &m_drucker);
    const QPageLayout seite = m_drucker.pageLayout();
    const int aufloesung = m_drucker.resolution();
    // The view gets the whole sheet and the offset of the printable area on it, since the layout's
    // own coordinates leave the margins out.
    m_ansicht->blattSetzen(seite.fullRectPixels(aufloesung).size(), seite.paintRectPixels(aufloesung).topLeft(),
                           aufloesung);
    // The new layout has no pages yet, and seiteZeichnen() would otherwise be asked for pages by
    // the old count.
    m_ansicht->seitenSetzen(0, true);
    m_ansicht->seiteZeigen(0);
    m_drucken->setEnabled(false);
    m_umbruch->start();
    umbruchSchritt();
}

void Druckvorschau::umbruchSchritt()
{
    if (m_fehler || !m_seiten)
        return;
    QElapsedTimer uhr;
    uhr.start();
    bool fertig = false;
    try {
        // At least one page is laid out in each step, however long it takes. With pages of 15 ms a
        // step ends after the third, at 45 ms.
        do
            fertig = m_seiten->naechsteSeiteUmbrechen();
        while (!fertig && uhr.elapsed() < SchrittMs);
    } catch (...) {
        m_fehler = std::current_exception();
        fehlgeschlagen();
        return;
    }
    if (fertig) {
        m_umbruch->stop();
        delete m_fortschritt;
        m_fortschritt = nullptr;
        m_drucken->setEnabled(true);
    } else {
        // Progress is measured in records, because the number of pages is known only at the end.
        m_fortschritt->setValue(gekappt(m_seiten->umbrocheneSaetze()));
    }
    anzeigen();
}

void Druckvorschau::fehlgeschlagen()
{
    // No further step may run on a layout that has failed.
    m_umbruch->stop();
    reject();
}

void Druckvorschau::anzeigen()
{
    const std::size_t fertige = m_seiten->fertigeSeiten();
    m_ansicht->seitenSetzen(fertige, m_seiten->umbrochen());
    // Changing the maximum or the value would emit valueChanged, and the box would then move the
    // view it is only meant to follow.
    const QSignalBlocker stumm(m_seitenzahl);
    // Stays at 1 or more even without pages: a maximum of 0 would pull the box's minimum down with
    // it.
    m_seitenzahl->setMaximum(std::max(1, gekappt(fertige)));
    m_seitenzahl->setValue(gekappt(m_ansicht->aktuelleSeite() + 1));
    // The ellipsis marks a count that is still growing; the accessible name below says the same in
    // words.
    m_vonSeiten->setText(m_seiten->umbrochen() ? QStringLiteral("/ %1").arg(fertige)
                                               : QStringLiteral("/ %1 …").arg(fertige));
    m_vonSeiten->setAccessibleName(m_seiten->umbrochen() ? QStringLiteral("von %1 Seiten").arg(fertige)
                                                         : QStringLiteral("von mehr als %1 Seiten").arg(fertige));
}

void Druckvorschau::seiteGewechselt(std::size_t seite)
{
    const QSignalBlocker stumm(m_seitenzahl);
    m_seitenzahl->setValue(gekappt(seite + 1));
}

void Druckvorschau::zoomAnzeigen()
{
    const Seitenansicht::Anpassung art = m_ansicht->anpassung();
    m_breite->setChecked(art == Seitenansicht::Anpassung::Breite);
    m_ganzeSeite->setChecked(art == Seitenansicht::Anpassung::GanzeSeite);
    // What the user is typing is not overwritten by a zoom change.
    if (!m_zoom->lineEdit()->hasFocus())
        m_zoom->setEditText(prozent(m_ansicht->zoom()));
}

// Handles typed and picked entries alike by reading the text: "85 %" loses its sign and blanks and
// becomes 0.85. An empty text or a zero changes no zoom and goes to zoomAnzeigen() instead.
void Druckvorschau::zoomEingegeben()
{
    QString text = m_zoom->currentText();
    text.remove(QChar(u'%'));
    bool zahl = false;
    const int wert = text.trimmed().toInt(&zahl);
    if (zahl && wert > 0)
        m_ansicht->zoomSetzen(wert / 100.0);
    else
        zoomAnzeigen();
}

void Druckvorschau::seiteEinrichten()
{
    QPageSetupDialog einrichtung(&m_drucker, this);
    // The dialog writes accepted settings into m_drucker, from which neuSetzen() reads the page; a
    // cancelled one leaves the layout as it is.
    if (einrichtung.exec() == QDialog::Accepted)
        neuSetzen();
}

// As in Qt's preview: the print dialog, the pages, and the preview closes.
void Druckvorschau::drucken()
{
    if (!m_seiten || !m_seiten->umbrochen())
        return;
    // Remembered before the print dialog runs, because that dialog changes m_drucker itself.
    const QPageLayout vorher = m_drucker.pageLayout();
    const int aufloesung = m_drucker.resolution();
    QPrintDialog dialog(&m_drucker, this);
    dialog.setMinMax(1, gekappt(m_seiten->anzahlSeiten()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        // The pages as laid out here, unless the print dialog changed the page.
        const bool gleich = m_drucker.pageLayout().isEquivalentTo(vorher) && m_drucker.resolution() == aufloesung;
        const bool gedruckt = gleich ? seitenDrucken(*m_seiten, m_drucker, this)
                                     : seitenDrucken(m_inhalt, m_beschreibung->isChecked(), m_drucker, this);
        // The preview stays open after a cancelled or failed print. If the print dialog changed
        // the page, the pages on show no longer fit the printer and are laid out again.
        if (gedruckt)
            accept();
        else if (!gleich)
            neuSetzen();
    } catch (...) {
        m_fehler = std::current_exception();
        fehlgeschlagen();
    }
}

bool Druckvorschau::umbrochen() const
{
    return m_seiten && m_seiten->umbrochen();
}

// Grows while the layout runs; it is the final number only once umbrochen() is true.
std::size_t Druckvorschau::anzahlSeiten() const
{
    return m_seiten ? m_seiten->fertigeSeiten() : 0;
}

void Druckvorschau::seiteZeichnen(QPainter &maler, std::size_t seite) const
{
    m_seiten->zeichnen(maler, seite);
}

// Lays the report out anew for the printer's page, then prints it through the other overload.
// Cancelling during the layout returns false before anything has been sent to the printer.
bool Druckvorschau::seitenDrucken(const Berichtsinhalt &inhalt, bool mitBeschreibung, QPrinter &drucker,
                                  QWidget *eltern)
{
    Berichtsseiten seiten(inhalt, gestalt(drucker, mitBeschreibung), &drucker);
    QProgressDialog fortschritt(QStringLiteral("Die Seiten werden gesetzt ..."), QStringLiteral("Abbrechen"), 0,
                                gekappt(inhalt.anzahl()), eltern);
    // A window-modal progress box handles events inside setValue(), which is how a click on
    // "Abbrechen" is noticed although this function does not return to the event loop.
    fortschritt.setWindowModality(Qt::WindowModal);
    fortschritt.setMinimumDuration(FortschrittAbMs);
    const bool fertig = seiten.umbrechen([&](std::size_t erledigt, std::size_t) {
        fortschritt.setValue(gekappt(erledigt));
        return !fortschritt.wasCanceled();
    });
    return fertig && seitenDrucken(seiten, drucker, eltern);
}

// Page after page into the printer, whose engine writes each one out as it is finished.
bool Druckvorschau::seitenDrucken(const Berichtsseiten &seiten, QPrinter &drucker, QWidget *eltern)
{
    std::size_t von = 0;
    std::size_t bis = seiten.anzahlSeiten();
    // The printer counts pages from 1 with the last one included, the loop from 0 with `bis`
    // excluded: pages 3 to 5 become indexes 2 to 4. Of 10 pages, 8 to 20 is cut to indexes 7 to 9.
    // Limiting `von` first keeps the bounds of clamp in order. A first page of 0 means that no
    // range is set.
    if (drucker.printRange() == QPrinter::PageRange && drucker.fromPage() > 0) {
        von = std::min(bis, std::size_t(drucker.fromPage() - 1));
        bis = std::clamp(std::size_t(drucker.toPage()), von, bis);
    }
    QProgressDialog fortschritt(QStringLiteral("Die Seiten werden gedruckt ..."), QStringLiteral("Abbrechen"), 0,
                                gekappt(bis - von), eltern);
    fortschritt.setWindowModality(Qt::WindowModal);
    fortschritt.setMinimumDuration(FortschrittAbMs);
    QPainter maler(&drucker);
    for (std::size_t s = von; s < bis; ++s) {
        fortschritt.setValue(gekappt(s - von));
        if (fortschritt.wasCanceled()) {
            drucker.abort();
            return false;
        }
        // The painter has already opened the first page; a call before it would put out a blank
        // sheet.
        if (s > von)
            drucker.newPage();
        seiten.zeichnen(maler, s);
    }
    // Ending the painter here, not in its destructor, lets its result decide whether the print
    // counts as done.
    return maler.end();
}

void Druckvorschau::zeigen(const Berichtsinhalt &inhalt, QWidget *eltern)
{
    QPrinter drucker(QPrinter::HighResolution);
    // Elsewhere the printer keeps its own default page.
    if (QLocale().measurementSystem() == QLocale::MetricSystem)
        drucker.setPageLayout(Berichtsseiten::standardSeite());
    // Declared after `drucker`, which it refers to, and so destroyed before it.
    Druckvorschau vorschau(inhalt, drucker, eltern);
    vorschau.exec();
    // Thrown only here, outside the dialog's event loop and with the preview closed.
    if (vorschau.fehler())
        std::rethrow_exception(vorschau.fehler());
}
