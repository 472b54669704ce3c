/*
 * Parses the key-and-number lines that the benchmark runs wrote and lays them out as two Markdown
 * tables with German number formatting. Both readers go through lesen(), which keeps three values
 * per key, so that index 1 is the median wherever a ratio is formed. text() builds the main table:
 * a row builder turns a key into one pair of cells per entry of m_groessen, and zeile() pads and
 * joins them. A key that was not read leaves its cells empty, so the readers have to run before
 * text(). startText() appends the table of the program start from a map of its own.
 */
#include "bench/Ergebnistabelle.h"

#include "bench/KatalogGenerator.h"

#include <QLocale>
#include <QStringList>

#include <string>
#include <utility>

namespace {

// Padding widths, not limits: a longer title or cell is not cut, it only pushes the bars of its
// row out of line.
constexpr int TitelBreite = 44;
// Three values share these 23 characters with two separators of three each, which leaves 17 for
// digits, commas and dots.
constexpr int ZellenBreite = 23;

// Built at the first call and shared from then on; the fixed locale gives decimal commas and
// grouping dots whatever the system is set to.
const QLocale &deutsch()
{
    static const QLocale l(QLocale::German, QLocale::Germany);
    return l;
}

QString zahl(double x, int stellen)
{
    return deutsch().toString(x, 'f', stellen);
}

QString millisekunden(double ms)
{
    // Fewer decimals as the value grows: 0.3471 becomes "0,347", 12.34 becomes "12,3" and 1234.6
    // becomes "1.235". The limit is tested before rounding, so 99.96 still gets one decimal and
    // reads "100,0".
    return zahl(ms, ms < 1 ? 3 : ms < 100 ? 1 : 0);
}

// Smallest / median / largest, or the one value where all three are equal.
QString spanne(const std::vector<double> &w)
{
    // Needs at least one value, since the middle index of an empty vector does not exist; lesen()
    // stores three for each key.
    if (w.size() != 3 || (w[0] == w[1] && w[1] == w[2]))
        return millisekunden(w[w.size() / 2]);
    return millisekunden(w[0]) + QStringLiteral(" / ") + millisekunden(w[1]) + QStringLiteral(" / ")
           + millisekunden(w[2]);
}

QString verhaeltnis(double x)
{
    return zahl(x, 2) + QStringLiteral(" ×");
}

} // namespace

void Ergebnistabelle::lesen(const QByteArray &ausgabe, Werte &werte)
{
    for (const QByteArray &z : ausgabe.split('\n')) {
        // simplified() turns runs of blanks, tabs and a trailing carriage return into single
        // spaces, so the split yields no empty parts between the tokens.
        const QList<QByteArray> teile = z.simplified().split(' ');
        // A key with one number or with three is taken; other token counts, blank lines among
        // them, are passed over.
        if (teile.size() != 2 && teile.size() != 4)
            continue;
        std::vector<double> zahlen;
        for (int i = 1; i < teile.size(); ++i) {
            bool ok = false;
            zahlen.push_back(teile[i].toDouble(&ok));
            if (!ok)
                break;
        }
        // A single number is stored three times, so that wert() can take index 1 in either form
        // and spanne() shows it as one value. A key that comes again replaces its earlier values.
        if (zahlen.size() + 1 == static_cast<std::size_t>(teile.size()))
            werte[QString::fromLatin1(teile[0])] = zahlen.size() == 1 ? std::vector<double>(3, zahlen[0]) : zahlen;
    }
}

void Ergebnistabelle::einlesen(std::size_t saetze, const QByteArray &ausgabe)
{
    // Each call adds one column pair, in the order of the calls and not by size. Call it once per
    // size: a second call would repeat the column, while its values go into the same map.
    m_groessen.push_back(saetze);
    lesen(ausgabe, m_werte[saetze]);
}

void Ergebnistabelle::startEinlesen(const QByteArray &ausgabe)
{
    // The start does not depend on a number of records, so it adds no entry to m_groessen.
    lesen(ausgabe, m_start);
}

const std::vector<double> *Ergebnistabelle::werte(std::size_t saetze, const QString &schluessel) const
{
    // Looks up with find() because operator[] would insert missing keys and is not available on a
    // const map. The pointer refers into m_werte, so it is good only while that entry stays.
    const auto groesse = m_werte.find(saetze);
    if (groesse == m_werte.end())
        return nullptr;
    const auto it = groesse->second.find(schluessel);
    return it == groesse->second.end() ? nullptr : &it->second;
}

const double *Ergebnistabelle::wert(std::size_t saetze, const QString &schluessel) const
{
    const std::vector<double> *w = werte(saetze, schluessel);
    // Index 1 is the median because the lines give smallest, median, largest and lesen() keeps
    // that order.
    return w ? &(*w)[1] : nullptr;
}

std::vector<Ergebnistabelle::Zelle> Ergebnistabelle::messzeile(const QString &schluessel, const QString &bezug) const
{
    std::vector<Zelle> zellen;
    // One cell pair per size even where nothing was measured; leaving one out would shift the
    // later columns under the wrong heading.
    for (const std::size_t n : m_groessen) {
        const std::vector<double> *alle = werte(n, schluessel);
        const double *ms = wert(n, schluessel);
        // The limit comes from the same size as the measurement. With medians of 30 ms and 12 ms
        // the second cell reads "2,50 ×"; without a limit above zero it stays empty and the spread
        // is still shown.
        const double *grenze = wert(n, bezug);
        zellen.push_back(
            {alle ? spanne(*alle) : QString(), ms && grenze && *grenze > 0 ? verhaeltnis(*ms / *grenze) : QString()});
    }
    return zellen;
}

std::vector<Ergebnistabelle::Zelle> Ergebnistabelle::quotient(const QString &oben, const QString &unten) const
{
    std::vector<Zelle> zellen;
    for (const std::size_t n : m_groessen) {
        const double *a = wert(n, oben);
        const double *b = wert(n, unten);
        // Only the ratio cell is filled, as the times themselves stand in rows of their own.
        zellen.push_back({QString(), a && b && *b > 0 ? verhaeltnis(*a / *b) : QString()});
    }
    return zellen;
}

// Against the same measurement at a tenth of the records, where the run has one.
std::vector<Ergebnistabelle::Zelle> Ergebnistabelle::wachstum(const QString &schluessel) const
{
    std::vector<Zelle> zellen;
    for (const std::size_t n : m_groessen) {
        const double *a = wert(n, schluessel);
        // 100,000 records are compared with 10,000: medians of 210 ms and 20 ms give "10,50 ×",
        // where linear growth would give about 10. A size that does not divide by ten has no
        // partner and gets an empty cell.
        const double *b = n % 10 == 0 ? wert(n / 10, schluessel) : nullptr;
        zellen.push_back({QString(), a && b && *b > 0 ? verhaeltnis(*a / *b) : QString()});
    }
    return zellen;
}

std::vector<Ergebnistabelle::Zelle> Ergebnistabelle::einfach(const QString &schluessel, double faktor,
                                                             int stellen) const
{
    std::vector<Zelle> zellen;
    for (const std::size_t n : m_groessen) {
        const double *x = wert(n, schluessel);
        // For figures that are not a time: the median times the factor, without spread or ratio.
        zellen.push_back({x ? zahl(*x * faktor, stellen) : QString(), QString()});
    }
    return zellen;
}

QString Ergebnistabelle::zeile(const QString &titel, const std::vector<Zelle> &zellen) const
{
    // The title opens the row, then each size takes two columns, value and ratio. Heading, rule
    // and data rows all pass through here, which keeps their bars aligned.
    QString z = QStringLiteral("| ") + titel.leftJustified(TitelBreite) + QStringLiteral(" |");
    for (const Zelle &c : zellen)
        z += QLatin1Char(' ') + c.wert.rightJustified(ZellenBreite) + QStringLiteral(" | ")
             + c.verhaeltnis.rightJustified(ZellenBreite) + QStringLiteral(" |");
    return z + QLatin1Char('\n');
}

QString Ergebnistabelle::text() const
{
    std::vector<Zelle> kopf, strich;
    // Heading and rule get one pair per size in the same loop, so their column count matches that
    // of the data rows.
    for (const std::size_t n : m_groessen) {
        kopf.push_back(
            {deutsch().toString(static_cast<qulonglong>(n)) + QStringLiteral(" Sätze"), QStringLiteral("Verhältnis")});
        // 22 dashes and a colon fill the 23 characters of a cell; the colon at the end makes
        // Markdown align the column to the right.
        strich.push_back({QString(ZellenBreite - 1, QLatin1Char('-')) + QLatin1Char(':'),
                          QString(ZellenBreite - 1, QLatin1Char('-')) + QLatin1Char(':')});
    }
    QString t = QStringLiteral("Plattform: %1. Je Zelle kleinster / mittlerer / größter Lauf, das Verhältnis der "
                               "Mediane (CPU gegen die CPU der Grenze).\n\n")
                    .arg(m_plattform.isEmpty() ? QStringLiteral("unbekannt") : m_plattform);
    // Without a size there are no columns to head, so only the platform line and the start section
    // remain.
    if (m_groessen.empty())
        return t + startText();
    t += zeile(QStringLiteral("Messung"), kopf);
    t += zeile(QString(TitelBreite, QLatin1Char('-')), strich);
    // The row titles quote the generator's own words, so they change along with it.
    const QString suche = KatalogGenerator::suchText();
    const QString filter = KatalogGenerator::filterKategorie();
    const QString grenze = QStringLiteral("suchgrenze");
    t += zeile(QStringLiteral("Grenze: lesen, berühren, sortieren (ms)"), messzeile(QStringLiteral("grenze")));
    // Measured against itself, so the ratio reads "1,00 ×" wherever the limit is above zero.
    t += zeile(QStringLiteral("Grenze der Suche: ein Durchlauf (ms)"), messzeile(grenze, grenze));
    t += zeile(QStringLiteral("Öffnen bis Liste gezeichnet (ms)"), messzeile(QStringLiteral("oeffnen")));
    t += zeile(QStringLiteral("Öffnen, CPU (ms)"),
               messzeile(QStringLiteral("oeffnen.cpu"), QStringLiteral("grenze.cpu")));
    t += zeile(QStringLiteral("Aufbau „Alles“ (ms)"), messzeile(QStringLiteral("aufbau")));
    t += zeile(QStringLiteral("Kategorie „%1“ (ms)").arg(filter), messzeile(QStringLiteral("filter")));
    t += zeile(QStringLiteral("Kategorie nach dem Speichern (ms)"), messzeile(QStringLiteral("filterNachSpeichern")));
    t += zeile(QStringLiteral("Volltextsuche „%1“ (ms)").arg(suche), messzeile(QStringLiteral("suche"), grenze));
    // The store commands: on a warm view, and the first after an open; each with its CPU time.
    const struct {
        // The first member is the stem of the keys, the other two make up the row titles.
        const char *schluessel, *name, *was;
    } speichern[] = {{"neu", "Neu", ": anhängen, zeigen"},
                     {"speichern", "Speichern", ": schreiben, zeigen"},
                     {"loeschen", "Löschen", ": markieren"}};
    for (const auto &b : speichern) {
        // Each stem gives four keys, for example "neu", "neu.cpu", "neuErstes" and
        // "neuErstes.cpu"; the suffix "Erstes" has to come before ".cpu". The stems are plain
        // ASCII, whereas the titles hold umlauts and are therefore read as UTF-8.
        const QString s = QLatin1String(b.schluessel);
        const QString n = QString::fromUtf8(b.name);
        const QString cpu = QStringLiteral(".cpu");
        const QString erstes = QStringLiteral("Erstes");
        t += zeile(n + QString::fromUtf8(b.was) + QStringLiteral(" (ms)"), messzeile(s));
        t += zeile(n + QStringLiteral(", CPU (ms)"), messzeile(s + cpu, QStringLiteral("grenze.cpu")));
        t += zeile(n + QStringLiteral(" gleich nach dem Öffnen (ms)"), messzeile(s + erstes));
        t += zeile(n + QStringLiteral(" gleich nach dem Öffnen, CPU (ms)"),
                   messzeile(s + erstes + cpu, QStringLiteral("grenze.cpu")));
    }
    t += zeile(QStringLiteral("Satz anzeigen (ms)"), messzeile(QStringLiteral("anzeigen")));
    t += zeile(QStringLiteral("1.000 Sätze anderswo angehängt (ms)"), messzeile(QStringLiteral("anhang")));
    t += zeile(QStringLiteral("Verdichten (ms)"), messzeile(QStringLiteral("verdichten")));
    t += zeile(QStringLiteral("Kopie der Datei (ms)"), messzeile(QStringLiteral("kopie")));
    t += zeile(QStringLiteral("Export CSV (ms)"), messzeile(QStringLiteral("export")));
    t += zeile(QStringLiteral("Import CSV (ms)"), messzeile(QStringLiteral("import")));
    t += zeile(QStringLiteral("Import in einen Katalog von N (ms)"), messzeile(QStringLiteral("importDazu")));
    t += zeile(QStringLiteral("cp + fsync des Ergebnisses (ms)"), messzeile(QStringLiteral("kopieErgebnis")));
    // From here on rows relate two measurements of the same size to each other instead of to the
    // limit.
    t += zeile(QStringLiteral("Neu ÷ Aufbau"), quotient(QStringLiteral("neu"), QStringLiteral("aufbau")));
    t += zeile(QStringLiteral("Speichern ÷ Aufbau"), quotient(QStringLiteral("speichern"), QStringLiteral("aufbau")));
    t += zeile(QStringLiteral("Löschen ÷ Aufbau"), quotient(QStringLiteral("loeschen"), QStringLiteral("aufbau")));
    t += zeile(QStringLiteral("1.000 anderswo angehängt ÷ Aufbau"),
               quotient(QStringLiteral("anhang"), QStringLiteral("aufbau")));
    t += zeile(QStringLiteral("Verdichten ÷ Kopie"), quotient(QStringLiteral("verdichten"), QStringLiteral("kopie")));
    t += zeile(QStringLiteral("Export ÷ Kopie"), quotient(QStringLiteral("export"), QStringLiteral("kopie")));
    t += zeile(QStringLiteral("Import ÷ Kopie"), quotient(QStringLiteral("import"), QStringLiteral("kopie")));
    t += zeile(QStringLiteral("Import in N ÷ cp + fsync"),
               quotient(QStringLiteral("importDazu"), QStringLiteral("kopieErgebnis")));
    t += zeile(QStringLiteral("Aufbau ÷ Aufbau bei einem Zehntel"), wachstum(QStringLiteral("aufbau")));
    t += zeile(QStringLiteral("Treffer der Suche (Einträge)"), einfach(QStringLiteral("treffer"), 1, 0));
    // The factor turns units of 1024 bytes into millions of bytes: 500,000 becomes 512.
    t += zeile(QStringLiteral("Spitzenspeicher (MB)"), einfach(QStringLiteral("speicher"), 1024.0 / 1e6, 0));
    return t + startText();
}

QString Ergebnistabelle::startText() const
{
    // The lookup of werte() for the map without sizes; the result points into m_start, not into
    // the text passed in, so a temporary key will do.
    const auto finden = [this](const char *schluessel) -> const std::vector<double> * {
        const auto it = m_start.find(QLatin1String(schluessel));
        return it == m_start.end() ? nullptr : &it->second;
    };
    if (m_start.empty())
        return QStringLiteral("\nDer Start ist nur auf einem X-Server gemessen.\n");
    const auto zelle = [](const std::vector<double> *w) { return w ? spanne(*w) : QString(); };
    // This table has four fixed columns, so it is formatted here and not by zeile(), which writes
    // pairs.
    QString t = QStringLiteral("\n| %1 | %2 | %3 | %4 |\n")
                    .arg(QStringLiteral("Start ohne Datei").leftJustified(TitelBreite),
                         QStringLiteral("Talmiro").rightJustified(ZellenBreite),
                         QStringLiteral("leeres QMainWindow").rightJustified(ZellenBreite),
                         QStringLiteral("Verhältnis").rightJustified(ZellenBreite));
    // %2 is used three times, and with the colon behind it each rule cell is again 23 characters
    // wide.
    t += QStringLiteral("| %1 | %2: | %2: | %2: |\n")
             .arg(QString(TitelBreite, QLatin1Char('-')), QString(ZellenBreite - 1, QLatin1Char('-')));
    const std::pair<const char *, const char *> zeilen[]
        = {{"", "exec bis Fenster abgebildet (ms)"}, {".cpu", "CPU bis zur Ruhe (ms)"}};
    // The suffix is appended to both keys, so one row compares "start.tlm" with "start.leer" and
    // the next does the same with ".cpu".
    for (const auto &[anhang, titel] : zeilen) {
        const std::vector<double> *tlm = finden((std::string("start.tlm") + anhang).c_str());
        const std::vector<double> *leer = finden((std::string("start.leer") + anhang).c_str());
        // A missing side leaves its own cell and the ratio empty; the ratio divides the medians
        // and needs a divisor above zero.
        t += QStringLiteral("| %1 | %2 | %3 | %4 |\n")
                 .arg(QString::fromUtf8(titel).leftJustified(TitelBreite), zelle(tlm).rightJustified(ZellenBreite),
                      zelle(leer).rightJustified(ZellenBreite),
                      (tlm && leer && (*leer)[1] > 0 ? verhaeltnis((*tlm)[1] / (*leer)[1]) : QString())
                          .rightJustified(ZellenBreite));
    }
    return t;
}
