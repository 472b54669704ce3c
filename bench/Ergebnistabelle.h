#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <map>
#include <vector>

// The results of all sizes in one table, Markdown-shaped so that it reads the same on the
// console and in docs/LEISTUNG.md: per size the value and its ratio, measurements against the
// limit ("Grenze") of the same run, the search against the limit of a search.
class Ergebnistabelle {
public:
    // Takes the lines "key value" one run at `saetze` records wrote.
    void einlesen(std::size_t saetze, const QByteArray &ausgabe);
    QString text() const;

private:
    struct Zelle {
        QString wert;
        QString verhaeltnis;
    };
    QString zeile(const QString &titel, const std::vector<Zelle> &zellen) const;
    std::vector<Zelle> messzeile(const QString &schluessel, const QString &bezug = QStringLiteral("grenze")) const;
    std::vector<Zelle> quotient(const QString &oben, const QString &unten) const;
    std::vector<Zelle> wachstum(const QString &schluessel) const;
    std::vector<Zelle> einfach(const QString &schluessel, double faktor, int stellen) const;
    const double *wert(std::size_t saetze, const QString &schluessel) const;

    std::vector<std::size_t> m_groessen;
    std::map<std::size_t, std::map<QString, double>> m_werte;
};
