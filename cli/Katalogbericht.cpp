/*
 * Builds a report of a catalogue's category or search result and streams it as PDF or HTML.
 * schreiben has the view read from the file, turns it into a Berichtsinhalt and gives that to one
 * of two writers. Both append bytes to the same Ausgabe and let it pass them on piece by piece,
 * and schreiben completes it at the end.
 */
#include "cli/Katalogbericht.h"

#include "bericht/BerichtHtml.h"
#include "bericht/Berichtsinhalt.h"
#include "bericht/Berichtsseiten.h"
#include "cli/Ausgabe.h"
#include "view/AnsichtsAufbau.h"

#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>

#include <exception>

namespace Katalogbericht {
namespace {

void weitergeben(const QByteArray &teil, Ausgabe &aus)
{
    aus.puffer().append(teil.constData(), static_cast<std::size_t>(teil.size()));
    aus.weiter();
}

// Qt's PDF engine writes each page as it is finished; this passes it on to the output, so that
// memory does not grow with the pages. A failure of the output must not pass through Qt's
// engine: it is kept, and thrown once the painter has ended.
class Ausgabestrom : public QIODevice {
public:
    // QIODevice refuses writes until it is open, so this happens before a QPdfWriter gets the
    // device.
    explicit Ausgabestrom(Ausgabe &aus) : m_aus(aus) { open(QIODevice::WriteOnly); }
    void pruefen() const
    {
        if (m_fehler)
            std::rethrow_exception(m_fehler);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *daten, qint64 anzahl) override
    {
        // After the first failure further data is refused, which also keeps the stored exception
        // from being replaced.
        if (m_fehler)
            return -1;
        try {
            m_aus.puffer().append(daten, static_cast<std::size_t>(anzahl));
            m_aus.weiter();
        } catch (...) {
            m_fehler = std::current_exception();
            return -1;
        }
        return anzahl;
    }

private:
    Ausgabe &m_aus;
    std::exception_ptr m_fehler;
};

void alsPdf(const Berichtsinhalt &inhalt, bool mitBeschreibung, Ausgabe &aus)
{
    // Declared before the writer and so destroyed after it, as the writer keeps a pointer to this
    // device.
    Ausgabestrom strom(aus);
    QPdfWriter schreiber(&strom);
    schreiber.setTitle(inhalt.kopfzeile());
    schreiber.setCreator(QStringLiteral("Talmiro"));
    schreiber.setPageLayout(Berichtsseiten::standardSeite());
    const QRectF seite(QPointF(0, 0), schreiber.pageLayout().paintRectPixels(schreiber.resolution()).size());
    Berichtsseiten seiten(inhalt, {seite, Berichtsseiten::standardSchrift(), mitBeschreibung}, &schreiber);
    seiten.umbrechen();
    QPainter maler(&schreiber);
    for (std::size_t s = 0; s < seiten.anzahlSeiten(); ++s) {
        // The painter opens the first page itself; a call for page 0 would leave a blank sheet in
        // front.
        if (s > 0)
            schreiber.newPage();
        seiten.zeichnen(maler, s);
    }
    maler.end();
    // Ending the painter writes the closing parts of the PDF, which can fail too, so the check
    // comes after it. Its exception keeps schreiben from completing the output.
    strom.pruefen();
}

} // namespace

void schreiben(const QString &katalog, const QString &auswahl, bool suche, bool mitBeschreibung, Art art, Ausgabe &aus)
{
    AnsichtsAufbau aufbau(auswahl, suche);
    aufbau.ausDatei(katalog);
    const QString sicht = suche ? QStringLiteral("Suche: %1").arg(auswahl) : auswahl;
    const Berichtsinhalt inhalt = Berichtsinhalt::ausAnsicht(*aufbau.ergebnis(), katalog, sicht);
    if (art == Art::Pdf)
        alsPdf(inhalt, mitBeschreibung, aus);
    else
        BerichtHtml::schreiben(inhalt, mitBeschreibung, [&](const QByteArray &teil) { weitergeben(teil, aus); });
    aus.abschliessen();
}

} // namespace Katalogbericht
