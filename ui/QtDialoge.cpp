/*
 * Implements the program's dialog interface by forwarding boxes and print preview to their own
 * classes and running given dialogs modally, with a popup guard around file selection.
 */
#include "ui/QtDialoge.h"

#include "ui/Dateiwahl.h"
#include "ui/Druckvorschau.h"
#include "ui/Meldungsfenster.h"
#include "ui/PopupMitDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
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
    for (QCompleter *ergaenzung : dialog.findChildren<QCompleter *>())
        PopupMitDialog::anbringen(ergaenzung->popup(), &dialog);
    const int ergebnis = dialog.exec();
    // Before the result is looked at, so a cancelled dialog leaves no completion list open either.
    PopupMitDialog::schliessen(dialog);
    if (ergebnis != QDialog::Accepted)
        return std::nullopt;
    const QStringList gewaehlt = dialog.selectedFiles();
    if (gewaehlt.isEmpty())
        return std::nullopt;
    // Only the first file counts, even if several are selected; its path is made absolute, then
    // cleaned, so /a/../b becomes /b.
    return Dateiwahl::gefunden(QDir::cleanPath(QFileInfo(gewaehlt.first()).absoluteFilePath()));
}

void QtDialoge::modalZeigen(QDialog &dialog)
{
    dialog.exec();
}

void QtDialoge::drucken(const Berichtsinhalt &inhalt)
{
    Druckvorschau::zeigen(inhalt, m_eltern);
}
