/*
 * Lays a report out in pages and paints them. Both jobs walk the same chain of places (Stelle):
 * each group's heading and records, then the closing counts, with naechste leading from one to the
 * next until amEnde. naechsteSeiteUmbrechen adds up their heights and notes the place where each
 * page begins; zeichnen later walks from one beginning to the next and adds the same heights.
 * Measuring and drawing must therefore change together, or rows overlap or leave the page. Records
 * come through a Vorrat, which reads them in runs.
 */
#include "bericht/Berichtsseiten.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

// Shares of the page width, adding up to 1.00; one for each entry of Spalten and each case of
// feldtext, in the same order.
constexpr double Anteile[] = {0.27, 0.10, 0.17, 0.20, 0.12, 0.14};
// Lets a line break within a word as well, so that a long text without spaces stays in its column.
// Measuring and drawing share these flags so that they find the same lines.
constexpr int Umbruch = Qt::TextWordWrap | Qt::TextWrapAnywhere;

QString feldtext(const TSatz &satz, std::size_t spalte)
{
    switch (spalte) {
    case 0: return satz.ProgrammName.text();
    case 1: return satz.Version.text();
    case 2: return satz.Betriebssystem.text();
    case 3: return satz.Quelle.text();
    case 4: return satz.Preis.text();
    default: return satz.Datum.text();
    }
}

QString beschreibung(const TSatz &satz)
{
    return satz.Beschreibung.text().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

const QStringList Berichtsseiten::Spalten{QStringLiteral("Programmname"),   QStringLiteral("Version"),
                                          QStringLiteral("Betriebssystem"), QStringLiteral("Quelle"),
                                          QStringLiteral("Preis"),          QStringLiteral("Datum")};

QFont Berichtsseiten::standardSchrift()
{
    return QFont(QStringLiteral("DejaVu Sans"), 9);
}

QPageLayout Berichtsseiten::standardSeite()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15));
}

// The records of one group, read in runs as the pages ask for them in order.
class Berichtsseiten::Vorrat {
public:
    Vorrat(const Berichtsinhalt &inhalt, const Berichtsquelle &quelle) : m_inhalt(inhalt), m_quelle(quelle) {}

    // The reference holds only until a call that reads another run, which replaces m_saetze.
    const TSatz &satz(std::size_t gruppe, std::size_t zeile)
    {
        // Asked for row 0, it reads rows 0 to 255, and row 256 starts the next run. A step back
        // before m_von reads again from there, so going backwards row by row would open the file
        // each time.
        if (gruppe != m_gruppe || zeile < m_von || zeile >= m_von + m_saetze.size()) {
            const std::vector<std::uint32_t> &indexe = m_inhalt.gruppen[gruppe].indexe;
            m_gruppe = gruppe;
            m_von = zeile;
            m_saetze = m_quelle.lesen(indexe.data() + zeile, std::min(Berichtsquelle::Happen, indexe.size() - zeile));
        }
        return m_saetze[zeile - m_von];
    }

private:
    const Berichtsinhalt &m_inhalt;
    const Berichtsquelle &m_quelle;
    std::size_t m_gruppe = static_cast<std::size_t>(-1);
    std::size_t m_von = 0;
    std::vector<TSatz> m_saetze;
};

// Keeps a reference to inhalt and the bare pointer geraet, so both must outlive this object.
Berichtsseiten::Berichtsseiten(const Berichtsinhalt &inhalt, Gestalt gestalt, QPaintDevice *geraet)
    : m_inhalt(inhalt), m_gestalt(std::move(gestalt)), m_klein(m_gestalt.schrift), m_fett(m_gestalt.schrift),
      m_titel(m_gestalt.schrift), m_geraet(geraet), m_quelle(inhalt.pfad, inhalt.stand)
{
    // The font must be sized in points: pointSizeF() gives -1 for one sized in pixels.
    m_klein.setPointSizeF(m_gestalt.schrift.pointSizeF() * 0.85);
    m_fett.setBold(true);
    m_titel.setBold(true);
    m_titel.setPointSizeF(m_gestalt.schrift.pointSizeF() * 1.3);
    for (const double anteil : Anteile)
        m_spaltenBreiten.push_back(anteil * m_gestalt.seite.width());
}

// Defined here because the unique_ptr needs the complete Vorrat, which the header only declares.
Berichtsseiten::~Berichtsseiten() = default;

// Leaves two small lines each for head and foot: with a page 800 high and lines of 10, 760 remain.
QRectF Berichtsseiten::rumpf() const
{
    const double zeile = QFontMetricsF(m_klein, m_geraet).height();
    return m_gestalt.seite.adjusted(0, 2 * zeile, 0, -2 * zeile);
}

// With 3 groups the closing counts are zeile 0 (title), 1 to 3 (groups) and 4 (sum), so 5 is the
// end. zeichnen builds the same end place as size + 2.
bool Berichtsseiten::amEnde(Stelle s) const
{
    return s.gruppe == m_inhalt.gruppen.size() && s.zeile > m_inhalt.gruppen.size() + 1;
}

Berichtsseiten::Stelle Berichtsseiten::naechste(Stelle s) const
{
    // zeile counts from 1 for records, so it equals the group's size at the last one. In an empty
    // group it does so at the heading already, and the next group follows at once.
    if (s.gruppe < m_inhalt.gruppen.size() && s.zeile == m_inhalt.gruppen[s.gruppe].indexe.size())
        return {s.gruppe + 1, 0};
    return {s.gruppe, s.zeile + 1};
}

// The parts match zeichnenAn, which puts the column heads 1.6 title lines down, and
// tabellenkopfZeichnen, whose rule at 1.2 bold lines leaves 0.2 free below it.
double Berichtsseiten::kopfHoehe() const
{
    return QFontMetricsF(m_titel, m_geraet).height() * 1.6 + QFontMetricsF(m_fett, m_geraet).height() * 1.4;
}

// The tallest cell decides, at least one line even when all are empty; then come the description
// and a margin above and below. The widths must be those of satzZeichnen, while 1e9 merely leaves
// the height open.
double Berichtsseiten::satzHoehe(const TSatz &satz) const
{
    const QFontMetricsF schrift(m_gestalt.schrift, m_geraet);
    const double rand = schrift.height() * 0.2;
    double hoch = schrift.height();
    for (std::size_t spalte = 0; spalte < m_spaltenBreiten.size(); ++spalte) {
        const QRectF raum(0, 0, m_spaltenBreiten[spalte] - rand, 1e9);
        hoch = std::max(hoch, schrift.boundingRect(raum, Umbruch, feldtext(satz, spalte)).height());
    }
    if (m_gestalt.mitBeschreibung && !satz.Beschreibung.bytes().empty()) {
        const QRectF raum(0, 0, m_gestalt.seite.width() - m_spaltenBreiten[0] * 0.15, 1e9);
        hoch += QFontMetricsF(m_klein, m_geraet).boundingRect(raum, Umbruch, beschreibung(satz)).height();
    }
    return hoch + 2 * rand;
}

double Berichtsseiten::hoehe(Stelle s, Vorrat &vorrat) const
{
    if (s.gruppe < m_inhalt.gruppen.size())
        return s.zeile == 0 ? kopfHoehe() : satzHoehe(vorrat.satz(s.gruppe, s.zeile - 1));
    const QFont &schrift = s.zeile == 0 ? m_titel : m_gestalt.schrift;
    return QFontMetricsF(schrift, m_geraet).height() * (s.zeile == 0 ? 1.6 : 1.2);
}

bool Berichtsseiten::umbrechen(const std::function<bool(std::size_t, std::size_t)> &weiter)
{
    // Always begins again from the first page. After a cancelled run m_umbruch and m_weiter stay,
    // so naechsteSeiteUmbrechen could go on from there.
    m_anfaenge.clear();
    m_umbruch.reset();
    for (;;) {
        const bool fertig = naechsteSeiteUmbrechen();
        if (weiter && !weiter(m_fertig, m_inhalt.anzahl()))
            return false;
        if (fertig)
            return true;
    }
}

bool Berichtsseiten::naechsteSeiteUmbrechen()
{
    if (umbrochen())
        return true;
    // m_umbruch exists only while a layout is under way, so without it the counters and places
    // start afresh.
    if (!m_umbruch) {
        m_umbruch = std::make_unique<Vorrat>(m_inhalt, m_quelle);
        m_anfaenge.clear();
        m_weiter = {};
        m_fertig = 0;
    }
    Vorrat &vorrat = *m_umbruch;
    const double platz = rumpf().height();
    Stelle s = m_weiter;
    m_anfaenge.push_back(s);
    // A page that begins within a group repeats its heading and column heads, and zeichnen needs
    // the room for them.
    double y = istSatz(s) ? kopfHoehe() : 0;
    for (bool leer = true; !amEnde(s); leer = false) {
        const double h = hoehe(s, vorrat);
        // With room for 700, 650 used, a heading of 40 and a first row of 20, the sum is 710 and
        // the heading moves to the next page, though alone it would fit.
        double mitFolgendem = h; // a heading stays with its first row
        if (s.gruppe < m_inhalt.gruppen.size() && s.zeile == 0 && istSatz(naechste(s)))
            mitFolgendem += hoehe(naechste(s), vorrat);
        // The first place on a page is taken whatever its height; otherwise a row taller than the
        // page would never be passed and the layout would not end.
        if (!leer && y + mitFolgendem > platz)
            break;
        y += h;
        // Adds 1 for a record and 0 for a heading or a closing line, so that m_fertig can reach
        // inhalt.anzahl().
        m_fertig += istSatz(s);
        s = naechste(s);
    }
    m_weiter = s;
    if (!amEnde(s))
        return false;
    // Releases the records read and makes umbrochen() true.
    m_umbruch.reset();
    return true;
}

void Berichtsseiten::zeichnen(QPainter &maler, std::size_t seite) const
{
    const QRectF &blatt = m_gestalt.seite;
    maler.setPen(Qt::black);
    maler.setFont(m_klein);
    const double zeile = QFontMetricsF(m_klein, m_geraet).height();
    maler.drawText(QRectF(blatt.left(), blatt.top(), blatt.width(), zeile), Qt::AlignLeft, m_inhalt.kopfzeile());
    maler.drawLine(QPointF(blatt.left(), blatt.top() + 1.3 * zeile), QPointF(blatt.right(), blatt.top() + 1.3 * zeile));
    maler.drawText(QRectF(blatt.left(), blatt.bottom() - zeile, blatt.width(), zeile), Qt::AlignHCenter,
                   umbrochen() ? QStringLiteral("Seite %1 von %2").arg(seite + 1).arg(m_anfaenge.size())
                               : QStringLiteral("Seite %1 von …").arg(seite + 1));

    // A Vorrat of its own, so drawing finished pages between two layout steps does not disturb the
    // run that the layout is reading.
    Vorrat vorrat(m_inhalt, m_quelle);
    Stelle s = m_anfaenge[seite];
    const bool letzte = seite + 1 == m_anfaenge.size();
    // The end is the next page's beginning. While the layout goes on, the last page found has none
    // yet, which is why seite must be below fertigeSeiten().
    const Stelle ende = letzte ? Stelle{m_inhalt.gruppen.size(), m_inhalt.gruppen.size() + 2} : m_anfaenge[seite + 1];
    double y = rumpf().top();
    if (istSatz(s)) {
        zeichnenAn(maler, {s.gruppe, 0}, y, vorrat); // the category again, and the column heads
        y += kopfHoehe();
    }
    for (; s.gruppe != ende.gruppe || s.zeile != ende.zeile; s = naechste(s)) {
        zeichnenAn(maler, s, y, vorrat);
        y += hoehe(s, vorrat);
    }
}

// Draws one place at y without moving on; the caller adds the height.
void Berichtsseiten::zeichnenAn(QPainter &maler, Stelle s, double y, Vorrat &vorrat) const
{
    const QRectF &blatt = m_gestalt.seite;
    if (s.gruppe < m_inhalt.gruppen.size() && s.zeile > 0)
        return satzZeichnen(maler, vorrat.satz(s.gruppe, s.zeile - 1), y);
    if (s.gruppe < m_inhalt.gruppen.size()) {
        maler.setFont(m_titel);
        const double titel = QFontMetricsF(m_titel, m_geraet).height();
        maler.drawText(QRectF(blatt.left(), y + titel * 0.3, blatt.width(), titel), Qt::AlignLeft,
                       m_inhalt.gruppen[s.gruppe].kategorie);
        return tabellenkopfZeichnen(maler, y + titel * 1.6);
    }
    maler.setFont(s.zeile == 0 ? m_titel : m_gestalt.schrift);
    maler.drawText(QRectF(blatt.left(), y, blatt.width(), hoehe(s, vorrat)), Qt::AlignLeft | Qt::AlignVCenter,
                   zaehlzeile(s.zeile));
}

void Berichtsseiten::tabellenkopfZeichnen(QPainter &maler, double y) const
{
    maler.setFont(m_fett);
    const double hoch = QFontMetricsF(m_fett, m_geraet).height();
    double x = m_gestalt.seite.left();
    for (std::size_t spalte = 0; spalte < m_spaltenBreiten.size(); ++spalte) {
        maler.drawText(QRectF(x, y, m_spaltenBreiten[spalte], hoch), Qt::AlignLeft, Spalten[int(spalte)]);
        x += m_spaltenBreiten[spalte];
    }
    maler.drawLine(QPointF(m_gestalt.seite.left(), y + hoch * 1.2), QPointF(m_gestalt.seite.right(), y + hoch * 1.2));
}

void Berichtsseiten::satzZeichnen(QPainter &maler, const TSatz &satz, double y) const
{
    const QFontMetricsF schrift(m_gestalt.schrift, m_geraet);
    const double rand = schrift.height() * 0.2;
    maler.setFont(m_gestalt.schrift);
    double x = m_gestalt.seite.left();
    double unten = schrift.height();
    // drawText reports the area each cell really took, and the tallest one decides where the
    // description starts.
    for (std::size_t spalte = 0; spalte < m_spaltenBreiten.size(); ++spalte) {
        const QRectF raum(x, y + rand, m_spaltenBreiten[spalte] - rand, 1e9);
        QRectF belegt;
        maler.drawText(raum, Umbruch, feldtext(satz, spalte), &belegt);
        unten = std::max(unten, belegt.height());
        x += m_spaltenBreiten[spalte];
    }
    if (m_gestalt.mitBeschreibung && !satz.Beschreibung.bytes().empty()) {
        maler.setFont(m_klein);
        // The same indent that satzHoehe takes off the width, so the description wraps as it was
        // measured.
        const double einzug = m_spaltenBreiten[0] * 0.15;
        maler.drawText(QRectF(m_gestalt.seite.left() + einzug, y + rand + unten, m_gestalt.seite.width() - einzug, 1e9),
                       Umbruch, beschreibung(satz));
    }
}

QString Berichtsseiten::zaehlzeile(std::size_t zeile) const
{
    const std::vector<Berichtsgruppe> &gruppen = m_inhalt.gruppen;
    if (zeile == 0)
        return QStringLiteral("Anzahl der Sätze");
    if (zeile <= gruppen.size())
        return QStringLiteral("%1: %2").arg(gruppen[zeile - 1].kategorie).arg(gruppen[zeile - 1].indexe.size());
    // Reached with zeile at gruppen.size() + 1, the last place before amEnde.
    return QStringLiteral("Insgesamt: %1").arg(m_inhalt.anzahl());
}
