#include "bench/Ergebnistabelle.h"

#include "bench/KatalogGenerator.h"

#include <QLocale>
#include <QStringList>

namespace {

constexpr int TitelBreite = 40;
constexpr int ZellenBreite = 15;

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
    return zahl(ms, ms < 1 ? 3 : ms < 100 ? 1 : 0);
}

QString verhaeltnis(double x)
{
    return zahl(x, 2) + QStringLiteral(" ×");
}

} // namespace

void Ergebnistabelle::einlesen(std::size_t saetze, const QByteArray &ausgabe)
{
    m_groessen.push_back(saetze);
    for (const QByteArray &z : ausgabe.split('\n')) {
        const QList<QByteArray> teile = z.simplified().split(' ');
        bool zahlOk = false;
        const double x = teile.size() == 2 ? teile[1].toDouble(&zahlOk) : 0;
        if (zahlOk)
            m_werte[saetze][QString::fromLatin1(teile[0])] = x;
    }
}

const double *Ergebnistabelle::wert(std::size_t saetze, const QString &schluessel) const
{
    const auto groesse = m_werte.find(saetze);
    if (groesse == m_werte.end())
        return nullptr;
    const auto it = groesse->second.find(schluessel);
    return it == groesse->second.end() ? nullptr : &it->second;
}

std::vector<Ergebnistabelle::Zelle> Ergebnistabelle::messzeile(const QString &schluessel, const QString &bezug) const
{
    std::vector<Zelle> zellen;
    for (const std::size_t n : m_groessen) {
        const double *ms = wert(n, schluessel);
        const double *grenze = wert(n, bezug);
        zellen.push_back({ms ? millisekunden(*ms) : QString(),
                          ms && grenze && *grenze > 0 ? verhaeltnis(*ms / *grenze) : QString()});
    }
    return zellen;
}

std::vector<Ergebnistabelle::Zelle> Ergebnistabelle::quotient(const QString &oben, const QString &unten) const
{
    std::vector<Zelle> zellen;
    for (const std::size_t n : m_groessen) {
        const double *a = wert(n, oben);
        const double *b = wert(n, unten);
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
        zellen.push_back({x ? zahl(*x * faktor, stellen) : QString(), QString()});
    }
    return zellen;
}

QString Ergebnistabelle::zeile(const QString &titel, const std::vector<Zelle> &zellen) const
{
    QString z = QStringLiteral("| ") + titel.leftJustified(TitelBreite) + QStringLiteral(" |");
    for (const Zelle &c : zellen)
        z += QLatin1Char(' ') + c.wert.rightJustified(ZellenBreite) + QStringLiteral(" | ")
             + c.verhaeltnis.rightJustified(ZellenBreite) + QStringLiteral(" |");
    return z + QLatin1Char('\n');
}

QString Ergebnistabelle::text() const
{
    std::vector<Zelle> kopf, strich;
    for (const std::size_t n : m_groessen) {
        kopf.push_back(
            {deutsch().toString(static_cast<qulonglong>(n)) + QStringLiteral(" Sätze"), QStringLiteral("Verhältnis")});
        strich.push_back({QString(ZellenBreite - 1, QLatin1Char('-')) + QLatin1Char(':'),
                          QString(ZellenBreite - 1, QLatin1Char('-')) + QLatin1Char(':')});
    }
    QString t = zeile(QStringLiteral("Messung"), kopf);
    t += zeile(QString(TitelBreite, QLatin1Char('-')), strich);
    const QString suche = KatalogGenerator::suchText();
    const QString filter = KatalogGenerator::filterKategorie();
    const QString grenze = QStringLiteral("suchgrenze");
    t += zeile(QStringLiteral("Grenze: lesen, berühren, sortieren (ms)"), messzeile(QStringLiteral("grenze")));
    t += zeile(QStringLiteral("Grenze der Suche: ein Durchlauf (ms)"), messzeile(grenze, grenze));
    t += zeile(QStringLiteral("Aufbau „Alles“ (ms)"), messzeile(QStringLiteral("aufbau")));
    t += zeile(QStringLiteral("Kategorie „%1“ (ms)").arg(filter), messzeile(QStringLiteral("filter")));
    t += zeile(QStringLiteral("Volltextsuche „%1“ (ms)").arg(suche), messzeile(QStringLiteral("suche"), grenze));
    t += zeile(QStringLiteral("Neu: anhängen, zeigen (ms)"), messzeile(QStringLiteral("neu")));
    t += zeile(QStringLiteral("Speichern: schreiben, zeigen (ms)"), messzeile(QStringLiteral("speichern")));
    t += zeile(QStringLiteral("Löschen: markieren (ms)"), messzeile(QStringLiteral("loeschen")));
    t += zeile(QStringLiteral("Satz anzeigen (ms)"), messzeile(QStringLiteral("anzeigen")));
    t += zeile(QStringLiteral("1.000 Sätze anderswo angehängt (ms)"), messzeile(QStringLiteral("anhang")));
    t += zeile(QStringLiteral("Verdichten (ms)"), messzeile(QStringLiteral("verdichten")));
    t += zeile(QStringLiteral("Kopie der Datei (ms)"), messzeile(QStringLiteral("kopie")));
    t += zeile(QStringLiteral("Export CSV (ms)"), messzeile(QStringLiteral("export")));
    t += zeile(QStringLiteral("Import CSV (ms)"), messzeile(QStringLiteral("import")));
    t += zeile(QStringLiteral("Import in einen Katalog von N (ms)"), messzeile(QStringLiteral("importDazu")));
    t += zeile(QStringLiteral("cp + fsync des Ergebnisses (ms)"), messzeile(QStringLiteral("kopieErgebnis")));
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
    t += zeile(QStringLiteral("Spitzenspeicher (MB)"), einfach(QStringLiteral("speicher"), 1024.0 / 1e6, 0));
    return t;
}
