#pragma once

#include <QDialog>

#include <cstddef>
#include <exception>
#include <memory>

class Berichtsinhalt;
class Berichtsseiten;
class QAction;
class QToolBar;
class QComboBox;
class QLabel;
class QPrinter;
class QProgressDialog;
class QSpinBox;
class QTimer;
class Seitenansicht;

// The print preview of a report, with the tools of Qt's own (pages, zoom, orientation, page
// setup, print), drawn by the same code as the print and the PDF of `tlm-katalog bericht`.
// Unlike Qt's, which draws every page before it shows one and keeps them all, it draws only
// the pages in sight: the pages are laid out in steps while the window goes on answering, the
// first shown as soon as it is laid out; a layout of more than half a second shows a progress
// box whose "Abbrechen" closes the preview. Only where each page begins is kept.
class Druckvorschau : public QDialog {
    Q_OBJECT

public:
    // On the printer and page the user picks (A4 where the locale measures in metres).
    Druckvorschau(const Berichtsinhalt &inhalt, QPrinter &drucker, QWidget *eltern = nullptr);
    ~Druckvorschau() override;

    // Shows the preview until it closes; throws what reading the catalogue threw meanwhile.
    static void zeigen(const Berichtsinhalt &inhalt, QWidget *eltern);

    // Lays out and prints every page onto `drucker` (the print range the print dialog set, if
    // any), each shown in a progress box once it takes more than half a second; false when the
    // user cancelled.
    static bool seitenDrucken(const Berichtsinhalt &inhalt, bool mitBeschreibung, QPrinter &drucker, QWidget *eltern);
    static bool seitenDrucken(const Berichtsseiten &seiten, QPrinter &drucker, QWidget *eltern);

    bool umbrochen() const;
    std::size_t anzahlSeiten() const;
    // Draws a page as the preview shows it, on a painter at the printer's resolution.
    void seiteZeichnen(QPainter &maler, std::size_t seite) const;
    // What reading the catalogue threw, if anything.
    std::exception_ptr fehler() const { return m_fehler; }

private:
    void werkzeugeAnlegen();
    void zoomWerkzeuge(QToolBar *leiste);
    void lageWerkzeuge(QToolBar *leiste);
    void blaetterWerkzeuge(QToolBar *leiste);
    void druckWerkzeuge(QToolBar *leiste);
    void neuSetzen();
    void umbruchSchritt();
    void fehlgeschlagen();
    void anzeigen();
    void seiteGewechselt(std::size_t seite);
    void zoomAnzeigen();
    void zoomEingegeben();
    void seiteEinrichten();
    void drucken();
    QAction *aktion(const QString &text, const QString &bild, const QKeySequence &taste = {});

    const Berichtsinhalt &m_inhalt;
    QPrinter &m_drucker;
    std::unique_ptr<Berichtsseiten> m_seiten;
    std::exception_ptr m_fehler;
    Seitenansicht *m_ansicht = nullptr;
    QTimer *m_umbruch = nullptr;
    QProgressDialog *m_fortschritt = nullptr;
    QSpinBox *m_seitenzahl = nullptr;
    QLabel *m_vonSeiten = nullptr;
    QComboBox *m_zoom = nullptr;
    QAction *m_breite = nullptr;
    QAction *m_ganzeSeite = nullptr;
    QAction *m_hoch = nullptr;
    QAction *m_quer = nullptr;
    QAction *m_beschreibung = nullptr;
    QAction *m_drucken = nullptr;
};
