#include "ui/Druckvorschau.h"

#include "bericht/Berichtsseiten.h"

#include <QAction>
#include <QLocale>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QToolBar>

#include <exception>

namespace Druckvorschau {

bool seitenDrucken(const Berichtsinhalt &inhalt, bool mitBeschreibung, QPrinter &drucker, QWidget *eltern)
{
    const QRectF seite(QPointF(0, 0), drucker.pageLayout().paintRectPixels(drucker.resolution()).size());
    Berichtsseiten seiten(inhalt, {seite, Berichtsseiten::standardSchrift(), mitBeschreibung}, &drucker);
    QProgressDialog fortschritt(QStringLiteral("Die Seiten werden gesetzt ..."), QStringLiteral("Abbrechen"), 0,
                                int(std::min<std::size_t>(inhalt.anzahl(), INT_MAX)), eltern);
    fortschritt.setWindowModality(Qt::WindowModal);
    fortschritt.setMinimumDuration(500);
    const bool fertig = seiten.umbrechen([&](std::size_t erledigt, std::size_t) {
        fortschritt.setValue(int(std::min<std::size_t>(erledigt, INT_MAX)));
        return !fortschritt.wasCanceled();
    });
    if (!fertig)
        return false;
    QPainter maler(&drucker);
    for (std::size_t s = 0; s < seiten.anzahlSeiten(); ++s) {
        if (s > 0)
            drucker.newPage();
        seiten.zeichnen(maler, s);
    }
    return true;
}

void zeigen(const Berichtsinhalt &inhalt, QWidget *eltern)
{
    QPrinter drucker(QPrinter::HighResolution);
    if (QLocale().measurementSystem() == QLocale::MetricSystem)
        drucker.setPageLayout(Berichtsseiten::standardSeite());
    QPrintPreviewDialog vorschau(&drucker, eltern);
    QAction *beschreibung = nullptr;
    if (auto *leiste = vorschau.findChild<QToolBar *>()) {
        leiste->addSeparator();
        beschreibung = leiste->addAction(QStringLiteral("mit Beschreibung"));
        beschreibung->setCheckable(true);
        beschreibung->setChecked(true);
        QObject::connect(beschreibung, &QAction::toggled, &vorschau, [&vorschau] {
            if (auto *bild = vorschau.findChild<QPrintPreviewWidget *>())
                bild->updatePreview();
        });
    }
    // A failure must not pass through Qt's event loop: it is kept and thrown after the preview.
    std::exception_ptr fehler;
    QObject::connect(&vorschau, &QPrintPreviewDialog::paintRequested, &vorschau, [&](QPrinter *ziel) {
        try {
            if (!seitenDrucken(inhalt, !beschreibung || beschreibung->isChecked(), *ziel, &vorschau))
                vorschau.reject();
        } catch (...) {
            fehler = std::current_exception();
            vorschau.reject();
        }
    });
    vorschau.exec();
    if (fehler)
        std::rethrow_exception(fehler);
}

} // namespace Druckvorschau
