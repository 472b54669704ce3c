#include "ui/Dateidialoge.h"

#include "ui/Dialoge.h"
#include "ui/Fensteraussehen.h"

#include <QFileDialog>

Dateidialoge::Dateidialoge(QWidget &fenster, Dialoge &dialoge)
    : m_dialoge(dialoge), m_oeffnen(Fensteraussehen::dateiDialog(&fenster, QStringLiteral("OpenDialog"),
                                                                 QStringLiteral("Datei öffnen"), false)),
      m_speichern(
          Fensteraussehen::dateiDialog(&fenster, QStringLiteral("SaveDialog"), QStringLiteral("Datei speichern"), true))
{
}

void Dateidialoge::startordnerSetzen(const QString &ordner)
{
    m_oeffnen->setDirectory(ordner);
    m_speichern->setDirectory(ordner);
}

std::optional<QString> Dateidialoge::oeffnenWaehlen()
{
    std::optional<QString> gewaehlt = m_dialoge.dateiWaehlen(*m_oeffnen);
    if (gewaehlt)
        m_oeffnen->selectFile(*gewaehlt);
    return gewaehlt;
}

void Dateidialoge::oeffnenVorgeben(const QString &pfad)
{
    m_oeffnen->selectFile(pfad);
}

std::optional<QString> Dateidialoge::speichernWaehlen(const QString &vorgabe)
{
    m_speichern->selectFile(vorgabe);
    return m_dialoge.dateiWaehlen(*m_speichern);
}
