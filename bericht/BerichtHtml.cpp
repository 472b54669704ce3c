/*
 * Turns a report into HTML text and hands it on piece by piece as UTF-8, so that only one run of
 * records is held in memory at a time. schreiben leads: it sends the page head, then each group's
 * table in runs read through Berichtsquelle, and last the counts. satzZeile and tabellenkopf
 * supply the markup for the tables, and texts taken from the catalogue or its name go through
 * maskiert before they join it.
 */
#include "bericht/BerichtHtml.h"

#include "bericht/Berichtsquelle.h"
#include "bericht/Berichtsseiten.h"

#include <algorithm>

namespace BerichtHtml {
namespace {

const char *const Stil = R"(body { font-family: sans-serif; font-size: 10pt; margin: 1.5em; }
header { font-size: 85%; border-bottom: 1px solid #000; margin-bottom: 1em; }
table { border-collapse: collapse; width: 100%; margin-bottom: 1.5em; }
th, td { text-align: left; vertical-align: top; padding: 2px 6px; }
thead th { border-bottom: 1px solid #000; }
tr.beschreibung td { font-size: 85%; padding-left: 2em; white-space: pre-wrap; }
@media print {
  body { margin: 0; }
  thead { display: table-header-group; }
  tbody.satz { break-inside: avoid; page-break-inside: avoid; }
  h2 { break-after: avoid; page-break-after: avoid; }
}
)";

// Each record gets a tbody of its own, so that the style sheet's break-inside rule keeps its row
// and its description on one page.
void satzZeile(const TSatz &satz, bool mitBeschreibung, QString &html)
{
    html += QStringLiteral("<tbody class=\"satz\"><tr>");
    // The order must match Berichtsseiten::Spalten, from which tabellenkopf takes the heads; the
    // colspan of 6 below depends on the same number of columns.
    for (const QString &text : {satz.ProgrammName.text(), satz.Version.text(), satz.Betriebssystem.text(),
                                satz.Quelle.text(), satz.Preis.text(), satz.Datum.text()})
        html += QStringLiteral("<td>") + maskiert(text) + QStringLiteral("</td>");
    html += QStringLiteral("</tr>");
    // CR LF becomes LF before escaping, because maskiert would show each CR (0x0D) as the picture
    // U+240D; the LF itself breaks the line through white-space: pre-wrap.
    if (mitBeschreibung && !satz.Beschreibung.bytes().empty())
        html += QStringLiteral("<tr class=\"beschreibung\"><td colspan=\"6\">")
                + maskiert(satz.Beschreibung.text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
                + QStringLiteral("</td></tr>");
    html += QStringLiteral("</tbody>\n");
}

QString tabellenkopf()
{
    QString html = QStringLiteral("<table><thead><tr>");
    for (const QString &spalte : Berichtsseiten::Spalten)
        html += QStringLiteral("<th>") + spalte + QStringLiteral("</th>");
    return html + QStringLiteral("</tr></thead>\n");
}

QString zaehlung(const Berichtsinhalt &inhalt)
{
    QString html = QStringLiteral("<section><h2>Anzahl der Sätze</h2><table>\n");
    for (const Berichtsgruppe &gruppe : inhalt.gruppen)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n")
                    .arg(maskiert(gruppe.kategorie))
                    .arg(gruppe.indexe.size());
    // The sum adds up the same groups as the rows above it, so the two agree.
    return html + QStringLiteral("<tr><th>Insgesamt</th><th>%1</th></tr>\n</table></section>\n").arg(inhalt.anzahl());
}

} // namespace

// One pass over the input, so the ampersand of an entity just written is not escaped again: "<"
// gives "&lt;", never "&amp;lt;".
QString maskiert(const QString &text)
{
    QString aus;
    aus.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': aus += QStringLiteral("&amp;"); break;
        case u'<': aus += QStringLiteral("&lt;"); break;
        case u'>': aus += QStringLiteral("&gt;"); break;
        case u'"': aus += QStringLiteral("&quot;"); break;
        case u'\'': aus += QStringLiteral("&#39;"); break;
        default:
            // The pictures lie at 0x2400 plus the code, so 0x01 becomes U+2401. DEL does not
            // follow that sum and has its own case below.
            if (c.unicode() < 0x20 && c != u'\n' && c != u'\t')
                aus += QChar(0x2400 + c.unicode());
            else if (c.unicode() == 0x7F)
                aus += QChar(0x2421);
            else
                aus += c;
        }
    }
    return aus;
}

void schreiben(const Berichtsinhalt &inhalt, bool mitBeschreibung,
               const std::function<void(const QByteArray &)> &weiter)
{
    // Compares the file with inhalt.stand at every reading, so an exception can come after some
    // pieces have already reached `weiter`.
    const Berichtsquelle quelle(inhalt.pfad, inhalt.stand);
    const QString titel = maskiert(inhalt.kopfzeile());
    // Both values go into one arg call, which fills the places in a single pass; a "%2" within the
    // title therefore stays as it is.
    weiter(QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\"/><title>%1</title>\n"
                          "<style>\n%2</style></head>\n<body><header><p>%1</p></header>\n")
               .arg(titel, QString::fromUtf8(Stil))
               .toUtf8());
    for (const Berichtsgruppe &gruppe : inhalt.gruppen) {
        QString html
            = QStringLiteral("<section><h2>") + maskiert(gruppe.kategorie) + QStringLiteral("</h2>") + tabellenkopf();
        // A group of 600 records is read as 256, 256 and 88.
        for (std::size_t von = 0; von < gruppe.indexe.size(); von += Berichtsquelle::Happen) {
            const std::size_t anzahl = std::min(Berichtsquelle::Happen, gruppe.indexe.size() - von);
            for (const TSatz &satz : quelle.lesen(gruppe.indexe.data() + von, anzahl))
                satzZeile(satz, mitBeschreibung, html);
            weiter(html.toUtf8());
            // The heading and table head thus go out with the first run only.
            html.clear();
        }
        // For a group without records the loop never ran, and html still holds the heading that
        // belongs before this end.
        weiter((html + QStringLiteral("</table></section>\n")).toUtf8());
    }
    weiter((zaehlung(inhalt) + QStringLiteral("</body></html>\n")).toUtf8());
}

} // namespace BerichtHtml
