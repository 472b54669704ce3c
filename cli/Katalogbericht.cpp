#include "cli/Katalogbericht.h"

#include "bericht/BerichtHtml.h"
#include "bericht/Berichtsinhalt.h"
#include "bericht/Berichtsseiten.h"
#include "cli/Ausgabe.h"
#include "view/AnsichtsAufbau.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace Katalogbericht {
namespace {

void weitergeben(const QByteArray &teil, Ausgabe &aus)
{
    aus.puffer().append(teil.constData(), static_cast<std::size_t>(teil.size()));
    aus.weiter();
}

// The PDF is made in memory: a page of the report holds a few kilobytes.
QByteArray alsPdf(const Berichtsinhalt &inhalt, bool mitBeschreibung)
{
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    QPdfWriter schreiber(&puffer);
    schreiber.setTitle(inhalt.kopfzeile());
    schreiber.setCreator(QStringLiteral("Talmiro"));
    schreiber.setPageLayout(Berichtsseiten::standardSeite());
    const QRectF seite(QPointF(0, 0), schreiber.pageLayout().paintRectPixels(schreiber.resolution()).size());
    Berichtsseiten seiten(inhalt, {seite, Berichtsseiten::standardSchrift(), mitBeschreibung}, &schreiber);
    seiten.umbrechen();
    QPainter maler(&schreiber);
    for (std::size_t s = 0; s < seiten.anzahlSeiten(); ++s) {
        if (s > 0)
            schreiber.newPage();
        seiten.zeichnen(maler, s);
    }
    maler.end();
    return puffer.data();
}

} // namespace

void schreiben(const QString &katalog, const QString &auswahl, bool suche, bool mitBeschreibung, Art art, Ausgabe &aus)
{
    AnsichtsAufbau aufbau(auswahl, suche);
    aufbau.ausDatei(katalog);
    const QString sicht = suche ? QStringLiteral("Suche: %1").arg(auswahl) : auswahl;
    const Berichtsinhalt inhalt = Berichtsinhalt::ausAnsicht(*aufbau.ergebnis(), katalog, sicht);
    if (art == Art::Pdf)
        weitergeben(alsPdf(inhalt, mitBeschreibung), aus);
    else
        BerichtHtml::schreiben(inhalt, mitBeschreibung, [&](const QByteArray &teil) { weitergeben(teil, aus); });
    aus.abschliessen();
}

} // namespace Katalogbericht
