#include "ui/QtDialoge.h"

#include "ui/Meldungsfenster.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QtDialoge::QtDialoge(QWidget *eltern) : m_eltern(eltern) {}

Dialoge::Antwort QtDialoge::meldung(const QString &text, Art art)
{
    return Meldungsfenster::zeigen(m_eltern, art, text);
}

void QtDialoge::stoppMeldung(const QString &text)
{
    Meldungsfenster::stopp(m_eltern, text);
}

std::optional<QString> QtDialoge::dateiWaehlen(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList gewaehlt = dialog.selectedFiles();
    if (gewaehlt.isEmpty())
        return std::nullopt;
    return QDir::cleanPath(QFileInfo(gewaehlt.first()).absoluteFilePath());
}

void QtDialoge::modalZeigen(QDialog &dialog)
{
    dialog.exec();
}
