#include "store/Wiederherstellung.h"

#include "store/DateiFehler.h"
#include "store/Dateibefehle.h"
#include "store/Dateisystem.h"
#include "store/KatalogDatei.h"
#include "store/Sicherungskopie.h"

#include <QFileInfo>

#include <cerrno>

Wiederherstellung::Wiederherstellung(QString katalog, QString ziel, const Dateistand &ersatz,
                                     const Dateistand &sicherung)
    : m_katalog(std::move(katalog)), m_ziel(std::move(ziel)), m_ersatz(ersatz), m_sicherung(sicherung)
{
}

QString Wiederherstellung::sicherungsPfad() const
{
    return Sicherungskopie::pfad(m_ziel);
}

bool Wiederherstellung::zurueckspielen() const
{
    Dateisystem &fs = Dateisystem::aktuell();
    if (!Dateibefehle::existiert(m_katalog))
        return false;
    // Held until the rename: an instance waiting for the lock finds the backup at the path then.
    // The replaced file is let go unwritten: its closing cannot undo the rename.
    const KatalogDatei datei = KatalogDatei::oeffnen(m_katalog, KatalogDatei::Zugriff::Schreiben);
    if (datei.stand() != m_ersatz)
        return false;
    const QString sicherung = sicherungsPfad();
    Dateisystem::Eigenschaften e;
    const int rc = fs.eigenschaften(sicherung, e, false);
    if (rc == -ENOENT)
        return false;
    if (rc < 0)
        throw DateiFehler::ausSystemfehler(-rc, sicherung);
    // A link or another file put there meanwhile is never moved onto the catalogue.
    if (!e.normaleDatei() || e.stand != m_sicherung)
        return false;
    if (const int r = fs.umbenennen(sicherung, m_ziel); r < 0)
        throw DateiFehler::ausSystemfehler(-r, m_ziel);
    // The rename has happened and readers see the old file again; durability is best effort.
    fs.ordnerSynchronisieren(QFileInfo(m_ziel).absolutePath());
    return true;
}
