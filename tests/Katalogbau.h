#pragma once

#include "Rohdaten.h"

#include "store/TSatz.h"

#include <QFile>
#include <QString>

#include <initializer_list>

// Writes small catalogues for tests: each record from its category and name, with optional
// description; the category "~L~" gives a marked record.
struct Testsatz {
    QString kategorie;
    QString name;
    QString beschreibung = {};
};

inline TSatz testSatz(const Testsatz &t)
{
    TSatz s{};
    s.Kategorie.setzen(t.kategorie);
    s.ProgrammName.setzen(t.name);
    s.Beschreibung.setzen(t.beschreibung);
    s.Betriebssystem.setzen(QStringLiteral("Linux"));
    s.Version.setzen(QStringLiteral("1.0"));
    s.Quelle.setzen(QStringLiteral("Netz"));
    s.Preis.setzen(QStringLiteral("0"));
    s.Datum.setzen(QStringLiteral("01.02.2003"));
    return s;
}

inline void katalogSchreiben(const QString &pfad, const QList<Testsatz> &saetze)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write fixture %s", qPrintable(pfad));
    for (const Testsatz &t : saetze) {
        const TSatz s = testSatz(t);
        f.write(reinterpret_cast<const char *>(&s), sizeof s);
    }
}
