#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

// The pages of a print preview one below the other, drawn only when they come into sight and
// kept for a few pages only, so that a report of thousands of pages costs no more than the
// pages on the screen. The pages are drawn in the coordinates and at the resolution of the
// printer they were laid out for, scaled to the zoom.
class Seitenansicht : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum class Anpassung { Frei, Breite, GanzeSeite };
    using Zeichner = std::function<void(QPainter &maler, std::size_t seite)>;

    explicit Seitenansicht(Zeichner zeichner, QWidget *eltern = nullptr);

    // The sheet in printer pixels, where its printable area begins on it, and the printer's
    // resolution; forgets the pages drawn so far.
    void blattSetzen(QSizeF papier, QPointF ursprung, int aufloesung);
    // How many pages there are to show; forgets the pages drawn so far when `neuZeichnen`
    // (their foot changes once the number of all pages is known).
    void seitenSetzen(std::size_t anzahl, bool neuZeichnen);
    std::size_t anzahlSeiten() const { return m_anzahl; }

    std::size_t aktuelleSeite() const { return m_aktuelle; } // from 0
    void seiteZeigen(std::size_t seite);

    Anpassung anpassung() const { return m_anpassung; }
    void anpassen(Anpassung art);
    // The zoom as a share of the paper's real size on the screen (1 = 100 %), from 10 % to 400 %:
    // a page drawn larger would take hundreds of megabytes.
    double zoom() const;
    void zoomSetzen(double anteil);

signals:
    void seiteGewechselt(std::size_t seite);
    void zoomGeaendert();

protected:
    void paintEvent(QPaintEvent *ereignis) override;
    void resizeEvent(QResizeEvent *ereignis) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QImage bild(std::size_t seite);
    void vergessen() { m_bilder.clear(); }
    void leistenSetzen();
    void aktuelleBestimmen();
    double bildschirmFaktor() const; // screen pixels per printer pixel at 100 %
    int seitenHoehe() const;
    int seitenBreite() const;

    Zeichner m_zeichner;
    QSizeF m_papier{1, 1};
    QPointF m_ursprung;
    int m_aufloesung = 1200;
    std::size_t m_anzahl = 0;
    std::size_t m_aktuelle = 0;
    Anpassung m_anpassung = Anpassung::Breite;
    double m_massstab = 0.1;                             // screen pixels per printer pixel
    std::deque<std::pair<std::size_t, QImage>> m_bilder; // the last pages drawn, newest first
};
