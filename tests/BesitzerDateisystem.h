#pragma once

#include "PruefDateisystem.h"

#include <QFileInfo>
#include <QHash>
#include <QString>

// The real file system as another user's share of it would look, without root: links it names
// report another owner, folders it names other permission bits and owner, and the process acts
// as the user it is told. Nothing fails. In force while it lives.
class BesitzerDateisystem : public PruefDateisystem {
public:
    // The link at `pfad` belongs to `besitzer`.
    void verknuepfungVon(const QString &pfad, unsigned besitzer) { m_verknuepfungen[schluessel(pfad)] = besitzer; }
    // The folder at `pfad` has the permission bits `rechte` and belongs to `besitzer`.
    void ordner(const QString &pfad, unsigned rechte, unsigned besitzer)
    {
        m_ordner[schluessel(pfad)] = {rechte, besitzer};
    }
    void alsNutzer(unsigned nutzer) { m_nutzer = nutzer; }

    unsigned nutzer() override { return m_nutzer; }
    int eigenschaften(const QString &p, Eigenschaften &z, bool folgen) override
    {
        const int rc = PruefDateisystem::eigenschaften(p, z, folgen);
        if (rc < 0)
            return rc;
        const QString k = schluessel(p);
        if (z.art == Eigenschaften::Art::Verknuepfung && m_verknuepfungen.contains(k))
            z.besitzer = m_verknuepfungen.value(k);
        if (z.art == Eigenschaften::Art::Ordner && m_ordner.contains(k)) {
            z.rechte = m_ordner.value(k).rechte;
            z.besitzer = m_ordner.value(k).besitzer;
        }
        return rc;
    }

protected:
    bool scheitert(Op) override { return false; }

private:
    struct Ordner {
        unsigned rechte;
        unsigned besitzer;
    };
    static QString schluessel(const QString &pfad) { return QFileInfo(pfad).absoluteFilePath(); }

    QHash<QString, unsigned> m_verknuepfungen;
    QHash<QString, Ordner> m_ordner;
    unsigned m_nutzer = 1000;
};
