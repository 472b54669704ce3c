/*
 * Filters a popup's show events and queues a hide when the dialog is gone or hidden, while
 * schliessen hides at once what is still open when the dialog has closed.
 */
#include "ui/PopupMitDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialog>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

PopupMitDialog::PopupMitDialog(QWidget *popup, QDialog *dialog) : QObject(popup), m_popup(popup), m_dialog(dialog)
{
    popup->installEventFilter(this);
}

void PopupMitDialog::anbringen(QWidget *popup, QDialog *dialog)
{
    // The filter is the popup's child and is destroyed with it; finding one there already keeps
    // repeated calls from stacking filters. A null popup is skipped.
    if (popup && !popup->findChild<PopupMitDialog *>(QString(), Qt::FindDirectChildrenOnly))
        new PopupMitDialog(popup, dialog);
}

void PopupMitDialog::schliessen(QDialog &dialog)
{
    for (QCompleter *ergaenzung : dialog.findChildren<QCompleter *>())
        if (QWidget *popup = ergaenzung->popup(); popup && popup->isVisible())
            popup->hide();
}

bool PopupMitDialog::eventFilter(QObject *objekt, QEvent *ereignis)
{
    // The popup is being shown; hiding it within its own show would confuse Qt, so right after.
    if (objekt == m_popup && ereignis->type() == QEvent::Show && (!m_dialog || !m_dialog->isVisible()))
        QMetaObject::invokeMethod(m_popup, &QWidget::hide, Qt::QueuedConnection);
    return QObject::eventFilter(objekt, ereignis);
}
