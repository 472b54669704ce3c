/*
 * Creates each file dialog on first use and applies to it what was asked before it existed. A
 * setter called too early only records its request; oeffnen() and speichern() carry the record out
 * once, right after creation, and later requests go straight to the dialog. The choosing methods
 * get their dialog through these two, so they work without checking for null.
 */
#include "ui/Dateidialoge.h"

#include "ui/Dialoge.h"
#include "ui/Fensteraussehen.h"

#include <QFileDialog>

Dateidialoge::Dateidialoge(QWidget &fenster, Dialoge &dialoge) : m_fenster(fenster), m_dialoge(dialoge) {}

QFileDialog &Dateidialoge::oeffnen()
{
    if (!m_oeffnen) {
        m_oeffnen = Fensteraussehen::dateiDialog(&m_fenster, QStringLiteral("OpenDialog"),
                                                 QStringLiteral("Datei öffnen"), false);
        // Call order matters here, because a later folder or file can override an earlier one.
        for (const Vorgabe &v : m_oeffnenVorgaben) {
            if (v.ordner)
                m_oeffnen->setDirectory(v.pfad);
            else
                m_oeffnen->selectFile(v.pfad);
        }
        m_oeffnenVorgaben.clear();
    }
    return *m_oeffnen;
}

QFileDialog &Dateidialoge::speichern()
{
    if (!m_speichern) {
        m_speichern = Fensteraussehen::dateiDialog(&m_fenster, QStringLiteral("SaveDialog"),
                                                   QStringLiteral("Datei speichern"), true);
        // The last folder is enough, as speichernWaehlen() sets the file name before each run.
        if (m_ordner)
            m_speichern->setDirectory(*m_ordner);
    }
    return *m_speichern;
}

void Dateidialoge::anlegen()
{
    oeffnen();
    speichern();
}

void Dateidialoge::startordnerSetzen(const QString &ordner)
{
    m_ordner = ordner;
    if (m_oeffnen)
        m_oeffnen->setDirectory(ordner);
    else
        m_oeffnenVorgaben.push_back({true, ordner});
    if (m_speichern)
        m_speichern->setDirectory(ordner);
}

std::optional<QString> Dateidialoge::oeffnenWaehlen()
{
    QFileDialog &dialog = oeffnen();
    std::optional<QString> gewaehlt = m_dialoge.dateiWaehlen(dialog);
    if (gewaehlt)
        dialog.selectFile(*gewaehlt);
    return gewaehlt;
}

// Only an immediate repeat is dropped: file A, a folder, then file A again stays three entries.
void Dateidialoge::oeffnenVorgeben(const QString &pfad)
{
    if (m_oeffnen)
        m_oeffnen->selectFile(pfad);
    else if (m_oeffnenVorgaben.empty() || m_oeffnenVorgaben.back().ordner || m_oeffnenVorgaben.back().pfad != pfad)
        // The same path again changes nothing: a window opened again and again keeps one.
        m_oeffnenVorgaben.push_back({false, pfad});
}

std::optional<QString> Dateidialoge::speichernWaehlen(const QString &vorgabe)
{
    QFileDialog &dialog = speichern();
    dialog.selectFile(vorgabe);
    return m_dialoge.dateiWaehlen(dialog);
}
