/*
 * Watches one view for incoming focus and, once control is back in the event loop, sends a further
 * focus event naming the view's current entry.
 */
#include "ui/Zeilenfokus.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>

Zeilenfokus::Zeilenfokus(QAbstractItemView *ansicht) : QObject(ansicht), m_ansicht(ansicht)
{
    ansicht->installEventFilter(this);
}

bool Zeilenfokus::eventFilter(QObject *objekt, QEvent *ereignis)
{
    // After the focus change is complete, when the view's own report has gone out.
    if (objekt == m_ansicht && ereignis->type() == QEvent::FocusIn && QAccessible::isActive())
        QMetaObject::invokeMethod(this, &Zeilenfokus::melden, Qt::QueuedConnection);
    return QObject::eventFilter(objekt, ereignis);
}

void Zeilenfokus::melden()
{
    // The call was queued, so the focus may have moved on meanwhile; a report now would draw the
    // reader back to a view already left.
    if (!m_ansicht->hasFocus() || !QAccessible::isActive())
        return;
    QAccessibleInterface *ansicht = QAccessible::queryAccessibleInterface(m_ansicht);
    QAccessibleInterface *eintrag = ansicht ? ansicht->focusChild() : nullptr;
    if (!eintrag || eintrag == ansicht)
        return;
    QAccessibleEvent meldung(eintrag, QAccessible::Focus);
    QAccessible::updateAccessibility(&meldung);
}
