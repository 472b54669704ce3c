#pragma once

#include "PruefDateisystem.h"

#include <QFile>
#include <QHash>

#include <sys/stat.h>

// The real file system as a backup sees it when the catalogue belongs to another user, without
// root: files it names report that owner, and handing a file to an owner only records it (the
// file then reports that owner too). A hard link can be made to fail, as on a file system
// without them, and one other operation from its n-th call once the backup began (the first
// hard link tried). In force while it lives.
class SicherungsDateisystem : public PruefDateisystem {
public:
    struct Besitz {
        unsigned besitzer = 0;
        unsigned gruppe = 0;
        bool operator==(const Besitz &b) const { return besitzer == b.besitzer && gruppe == b.gruppe; }
    };

    // The file at `pfad` belongs to `besitz`, as any later name of it does.
    void dateiVon(const QString &pfad, Besitz besitz) { m_besitz[knoten(pfad)] = besitz; }
    // The owner the file at `pfad` reports; the real one for a file not named here.
    Besitz besitzVon(const QString &pfad)
    {
        Eigenschaften e;
        eigenschaften(pfad, e, false);
        return {e.besitzer, e.gruppe};
    }
    // Every hard link fails with `fehler`.
    void verknuepfenScheitert(int fehler) { m_verknuepfenFehler = fehler; }
    // `op` fails with `fehler` from its `abAufruf`-th call after the first hard link on.
    void scheitereAb(Op op, int fehler, int abAufruf = 1)
    {
        m_op = op;
        m_fehler = fehler;
        m_abAufruf = abAufruf;
    }

    int verknuepfen(const QString &v, const QString &n) override
    {
        m_imSichern = true;
        return m_verknuepfenFehler ? -m_verknuepfenFehler : PruefDateisystem::verknuepfen(v, n);
    }
    int status(int fd, Eigenschaften &z) override { return angepasst(PruefDateisystem::status(fd, z), z); }
    int eigenschaften(const QString &p, Eigenschaften &z, bool f) override
    {
        return angepasst(PruefDateisystem::eigenschaften(p, z, f), z);
    }
    int besitzerSetzen(int fd, unsigned b, unsigned g) override
    {
        if (scheitert(BesitzerSetzen))
            return -m_fehler;
        Eigenschaften e;
        if (const int rc = Dateisystem::status(fd, e); rc < 0)
            return rc;
        m_besitz[e.stand.knoten] = {b, g};
        return 0;
    }

protected:
    bool scheitert(Op op) override { return m_imSichern && op == m_op && ++m_aufrufe >= m_abAufruf; }

private:
    static std::uint64_t knoten(const QString &pfad)
    {
        struct stat info {};
        return ::lstat(QFile::encodeName(pfad).constData(), &info) == 0 ? info.st_ino : 0;
    }
    int angepasst(int rc, Eigenschaften &z) const
    {
        if (rc == 0 && z.normaleDatei() && m_besitz.contains(z.stand.knoten)) {
            z.besitzer = m_besitz.value(z.stand.knoten).besitzer;
            z.gruppe = m_besitz.value(z.stand.knoten).gruppe;
        }
        return rc;
    }

    QHash<std::uint64_t, Besitz> m_besitz;
    int m_verknuepfenFehler = 0;
    Op m_op = Keine;
    int m_abAufruf = 1;
    int m_aufrufe = 0;
    bool m_imSichern = false;
};
