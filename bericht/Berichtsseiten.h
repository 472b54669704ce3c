#pragma once

#include "bericht/Berichtsinhalt.h"
#include "bericht/Berichtsquelle.h"

#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;

// The pages of a report, laid out for one paint device (a printer, a PDF, the preview) and
// drawn by the same code on each: a head line (file, view, time) and "Seite N von M" on every
// page; per category its name, then a table of its records with the column heads repeated on
// every page and the description in a smaller font below each row; a row is never split; at
// the end the number of records per category and in all. Texts are drawn literally. Only where
// each page begins is kept, so memory does not grow with the pages.
class Berichtsseiten {
public:
    struct Gestalt {
        QRectF seite; // the printable area in the device's coordinates
        QFont schrift;
        bool mitBeschreibung = true;
    };
    static const QStringList Spalten;
    // The font and page of the report wherever it is made, so that the print, the preview and
    // tlm-katalog's PDF break their pages alike: DejaVu Sans at 9 points on A4 with 15 mm margins
    // (the print dialog may change the page).
    static QFont standardSchrift();
    static QPageLayout standardSeite();

    Berichtsseiten(const Berichtsinhalt &inhalt, Gestalt gestalt, QPaintDevice *geraet);
    ~Berichtsseiten();
    Berichtsseiten(const Berichtsseiten &) = delete;
    Berichtsseiten &operator=(const Berichtsseiten &) = delete;

    // Finds where every page begins. `weiter` hears the records laid out so far and may
    // cancel by returning false; then false. Throws as Berichtsquelle does.
    bool umbrechen(const std::function<bool(std::size_t fertig, std::size_t alle)> &weiter = {});
    // The same in steps, for a window that must not stop answering meanwhile: lays out the
    // next page; true once the last page is laid out. Throws as Berichtsquelle does.
    bool naechsteSeiteUmbrechen();
    bool umbrochen() const { return m_umbruch == nullptr && !m_anfaenge.empty(); }
    std::size_t umbrocheneSaetze() const { return m_fertig; }
    // The pages laid out so far; all of them once umbrochen().
    std::size_t anzahlSeiten() const { return m_anfaenge.size(); }
    // The pages that can be drawn: while the layout goes on, all but the last one found.
    std::size_t fertigeSeiten() const
    {
        return umbrochen() ? m_anfaenge.size() : m_anfaenge.size() - (m_anfaenge.size() > 0);
    }
    // Draws page `seite` (from 0, below fertigeSeiten()) onto a painter on the device it was
    // laid out for, or on one of the same resolution. Before the layout is complete, the foot
    // reads "Seite N von …".
    void zeichnen(QPainter &maler, std::size_t seite) const;

private:
    // A place in the report: group `gruppe`'s heading (zeile 0) or its record zeile - 1; with
    // gruppe == the number of groups, the closing counts (their title, one line per group, the
    // sum).
    struct Stelle {
        std::size_t gruppe = 0;
        std::size_t zeile = 0;
    };
    class Vorrat;

    bool istSatz(Stelle s) const { return s.gruppe < m_inhalt.gruppen.size() && s.zeile > 0; }
    bool amEnde(Stelle s) const;
    Stelle naechste(Stelle s) const;
    double hoehe(Stelle s, Vorrat &vorrat) const;
    double satzHoehe(const TSatz &satz) const;
    double kopfHoehe() const;
    void zeichnenAn(QPainter &maler, Stelle s, double y, Vorrat &vorrat) const;
    void satzZeichnen(QPainter &maler, const TSatz &satz, double y) const;
    void tabellenkopfZeichnen(QPainter &maler, double y) const;
    QString zaehlzeile(std::size_t zeile) const;
    QRectF rumpf() const;

    const Berichtsinhalt &m_inhalt;
    Gestalt m_gestalt;
    QFont m_klein;
    QFont m_fett;
    QFont m_titel;
    QPaintDevice *m_geraet;
    Berichtsquelle m_quelle;
    std::vector<double> m_spaltenBreiten;
    std::vector<Stelle> m_anfaenge;
    // While the layout goes on: the place it has reached, and the records it reads from.
    std::unique_ptr<Vorrat> m_umbruch;
    Stelle m_weiter;
    std::size_t m_fertig = 0;
};
