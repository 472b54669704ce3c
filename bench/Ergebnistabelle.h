#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <map>
#include <vector>

// The results of all sizes in one table, Markdown-shaped so that it reads the same on the
// console and in docs/LEISTUNG.md: per size the spread of the runs (smallest / median / largest)
// and the ratio of the medians, measurements against the limit ("Grenze") of the same run,
// the search against the limit of a search; the store commands with their CPU time. Above
// it the platform, below it the start of the program beside an empty Qt window.
class Ergebnistabelle {
public:
    // Takes the lines "key min median max" (or "key value") one run at `saetze` records wrote.
    void einlesen(std::size_t saetze, const QByteArray &ausgabe);
    // The same lines of the start measurement.
    void startEinlesen(const QByteArray &ausgabe);
    void plattformSetzen(const QString &plattform) { m_plattform = plattform; }
    QString text() const;

private:
    using Werte = std::map<QString, std::vector<double>>;
    static void lesen(const QByteArray &ausgabe, Werte &werte);
    QString startText() const;
    struct Zelle {
        QString wert;
        QString verhaeltnis;
    };
    QString zeile(const QString &titel, const std::vector<Zelle> &zellen) const;
    std::vector<Zelle> messzeile(const QString &schluessel, const QString &bezug = QStringLiteral("grenze")) const;
    std::vector<Zelle> quotient(const QString &oben, const QString &unten) const;
    std::vector<Zelle> wachstum(const QString &schluessel) const;
    std::vector<Zelle> einfach(const QString &schluessel, double faktor, int stellen) const;
    // The median, or nullptr.
    const double *wert(std::size_t saetze, const QString &schluessel) const;
    const std::vector<double> *werte(std::size_t saetze, const QString &schluessel) const;

    std::vector<std::size_t> m_groessen;
    std::map<std::size_t, Werte> m_werte;
    Werte m_start;
    QString m_plattform;
};
