/*
 * Shows a column of pages in a scroll area, drawing each through the callback when it is painted
 * and keeping it as an image. One scale, m_massstab, governs page sizes, scroll ranges and images,
 * so changing it drops the images, resets the ranges and scrolls back to the page that was
 * current, in that order. Painting derives the visible pages from the scroll position. Scrolling,
 * resizing and a new page count recheck the current page and signal a change.
 */
#include "ui/Seitenansicht.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {
constexpr int Abstand = 12;                  // screen pixels around and between the pages
constexpr std::size_t Vorratsbilder = 6;     // pages kept drawn: those in sight and a few more,
constexpr qsizetype VorratsBytes = 64 << 20; // and fewer when they are large (zoomed in)
} // namespace

Seitenansicht::Seitenansicht(Zeichner zeichner, QWidget *eltern)
    : QAbstractScrollArea(eltern), m_zeichner(std::move(zeichner))
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Seiten"));
}

void Seitenansicht::blattSetzen(QSizeF papier, QPointF ursprung, int aufloesung)
{
    m_papier = papier;
    m_ursprung = ursprung;
    m_aufloesung = aufloesung;
    vergessen();
    anpassen(m_anpassung);
}

void Seitenansicht::seitenSetzen(std::size_t anzahl, bool neuZeichnen)
{
    // Added pages leave the earlier images valid; with fewer, images could remain for pages that
    // are gone.
    if (neuZeichnen || anzahl < m_anzahl)
        vergessen();
    m_anzahl = anzahl;
    leistenSetzen();
    viewport()->update();
}

double Seitenansicht::bildschirmFaktor() const
{
    return logicalDpiX() / double(m_aufloesung);
}

double Seitenansicht::zoom() const
{
    return m_massstab / bildschirmFaktor();
}

int Seitenansicht::seitenHoehe() const
{
    return std::max(1, int(std::lround(m_papier.height() * m_massstab)));
}

int Seitenansicht::seitenBreite() const
{
    return std::max(1, int(std::lround(m_papier.width() * m_massstab)));
}

void Seitenansicht::zoomSetzen(double anteil)
{
    // Saved first: leistenSetzen() may move the bar and change m_aktuelle.
    const std::size_t seite = m_aktuelle;
    m_anpassung = Anpassung::Frei;
    // With a 96 dpi screen and a 1200 dpi printer the factor is 0.08, so a share of 1.5 gives a
    // scale of 0.12.
    m_massstab = std::clamp(anteil, 0.1, 4.0) * bildschirmFaktor();
    vergessen();
    leistenSetzen();
    seiteZeigen(seite);
    emit zoomGeaendert();
}

void Seitenansicht::anpassen(Anpassung art)
{
    m_anpassung = art;
    if (art != Anpassung::Frei) {
        const double breite = (viewport()->width() - 2.0 * Abstand) / m_papier.width();
        const double hoehe = (viewport()->height() - 2.0 * Abstand) / m_papier.height();
        // The floor keeps the scale positive when the window is narrower than its margins. A 1024
        // pixel wide viewport and paper 10000 wide give 1000 / 10000 = 0.1.
        const double neu = std::max(0.01, art == Anpassung::Breite ? breite : std::min(breite, hoehe));
        // An unchanged scale keeps the images, so a resize that does not affect the fit redraws no
        // page.
        if (neu != m_massstab) {
            const std::size_t seite = m_aktuelle;
            m_massstab = neu;
            vergessen();
            leistenSetzen();
            seiteZeigen(seite);
        }
    }
    leistenSetzen();
    viewport()->update();
    emit zoomGeaendert();
}

void Seitenansicht::leistenSetzen()
{
    const int hoehe
        = int(std::min<std::size_t>(m_anzahl * std::size_t(seitenHoehe() + Abstand) + Abstand, INT_MAX / 2));
    verticalScrollBar()->setRange(0, std::max(0, hoehe - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(1, seitenHoehe() / 20));
    horizontalScrollBar()->setRange(0, std::max(0, seitenBreite() + 2 * Abstand - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    aktuelleBestimmen();
}

void Seitenansicht::seiteZeigen(std::size_t seite)
{
    if (m_anzahl == 0)
        return;
    seite = std::min(seite, m_anzahl - 1);
    verticalScrollBar()->setValue(
        int(std::min<std::size_t>(seite * std::size_t(seitenHoehe() + Abstand), INT_MAX / 2)));
    // Near the end the bar stops at its maximum, and the scroll handler may have settled on an
    // earlier page; the requested one wins until the next recheck.
    if (m_aktuelle != seite) {
        m_aktuelle = seite;
        emit seiteGewechselt(seite);
    }
}

// The current page is the one the upper third of the window shows.
void Seitenansicht::aktuelleBestimmen()
{
    if (m_anzahl == 0)
        return;
    // With steps of 1000, a viewport 900 high and the bar at 800, this is 1100: page 1 is current.
    const int oben = verticalScrollBar()->value() + viewport()->height() / 3;
    const std::size_t seite
        = std::min(m_anzahl - 1, std::size_t(std::max(0, oben)) / std::size_t(seitenHoehe() + Abstand));
    if (seite != m_aktuelle) {
        m_aktuelle = seite;
        emit seiteGewechselt(seite);
    }
}

void Seitenansicht::scrollContentsBy(int, int)
{
    aktuelleBestimmen();
    viewport()->update();
}

void Seitenansicht::resizeEvent(QResizeEvent *ereignis)
{
    QAbstractScrollArea::resizeEvent(ereignis);
    anpassen(m_anpassung);
}

QImage Seitenansicht::bild(std::size_t seite)
{
    const auto gefunden
        = std::find_if(m_bilder.begin(), m_bilder.end(), [seite](const auto &b) { return b.first == seite; });
    if (gefunden != m_bilder.end()) {
        // Moving a hit to the front keeps the deque in order of use, so eviction at the back takes
        // the page unused longest.
        std::rotate(m_bilder.begin(), gefunden, gefunden + 1);
        return m_bilder.front().second;
    }
    const double dichte = devicePixelRatioF();
    QImage neu(QSize(seitenBreite(), seitenHoehe()) * dichte, QImage::Format_RGB32);
    neu.setDevicePixelRatio(dichte);
    // The printer's resolution, so that the fonts take the size in printer pixels they were
    // laid out with.
    neu.setDotsPerMeterX(int(std::lround(m_aufloesung / 0.0254)));
    neu.setDotsPerMeterY(int(std::lround(m_aufloesung / 0.0254)));
    neu.fill(Qt::white);
    {
        // The scope ends the painter before the image is shared with the deque; copying it while
        // being painted would duplicate its pixels.
        QPainter maler(&neu);
        maler.setRenderHint(QPainter::Antialiasing);
        maler.setRenderHint(QPainter::TextAntialiasing);
        // Scaling comes first so that the origin is given in printer pixels.
        maler.scale(m_massstab, m_massstab);
        maler.translate(m_ursprung);
        m_zeichner(maler, seite);
    }
    m_bilder.emplace_front(seite, neu);
    qsizetype bytes = 0;
    for (const auto &b : m_bilder)
        bytes += b.second.sizeInBytes();
    // Two images stay even above the byte limit.
    while (m_bilder.size() > Vorratsbilder || (m_bilder.size() > 2 && bytes > VorratsBytes)) {
        bytes -= m_bilder.back().second.sizeInBytes();
        m_bilder.pop_back();
    }
    return neu;
}

void Seitenansicht::paintEvent(QPaintEvent *)
{
    if (m_anzahl == 0)
        return;
    QPainter maler(viewport());
    const int schritt = seitenHoehe() + Abstand;
    const int oben = verticalScrollBar()->value();
    const int links = std::max(Abstand, (viewport()->width() - seitenBreite()) / 2) - horizontalScrollBar()->value();
    // With steps of 1000, page 0 is first up to bar value 1011 and page 1 from 1012.
    const std::size_t erste = std::size_t(std::max(0, oben - Abstand)) / std::size_t(schritt);
    for (std::size_t seite = erste; seite < m_anzahl; ++seite) {
        // Computed in 64 bits, as the product can exceed an int with many pages.
        const long long y = Abstand + static_cast<long long>(seite) * schritt - oben;
        if (y > viewport()->height())
            break;
        const QRect blatt(links, int(y), seitenBreite(), seitenHoehe());
        maler.fillRect(blatt.translated(3, 3), palette().shadow());
        maler.drawImage(blatt.topLeft(), bild(seite));
        maler.setPen(palette().color(QPalette::Mid));
        // The outline reaches one pixel past its rectangle's size, hence the reduction.
        maler.drawRect(blatt.adjusted(0, 0, -1, -1));
    }
}
