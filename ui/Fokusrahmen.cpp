/*
 * Keeps a ring widget on top of its target by watching the target's events: focus shows and hides
 * it, moves and resizes refit it, and the events themselves still reach the target.
 */
#include "ui/Fokusrahmen.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>

namespace {

constexpr int Breite = 2;

} // namespace

// `ziel` must not be null, and `auchUeber` needs the same parent, since anpassen() unites both
// geometries without converting coordinates.
Fokusrahmen::Fokusrahmen(QWidget *ziel, QWidget *auchUeber)
    : QWidget(ziel->parentWidget()), m_ziel(ziel), m_auchUeber(auchUeber)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    ziel->installEventFilter(this);
}

bool Fokusrahmen::eventFilter(QObject *objekt, QEvent *ereignis)
{
    if (objekt != m_ziel)
        return QWidget::eventFilter(objekt, ereignis);
    switch (ereignis->type()) {
    case QEvent::FocusIn:
        anpassen();
        show();
        raise();
        break;
    case QEvent::FocusOut:
        // The selector keeps the focus while its list is open.
        if (static_cast<QFocusEvent *>(ereignis)->reason() != Qt::PopupFocusReason)
            hide();
        break;
    case QEvent::Hide:
    case QEvent::EnabledChange:
        // EnabledChange also comes when the target is enabled, so its state decides, not the
        // event.
        if (!m_ziel->isVisible() || !m_ziel->isEnabled())
            hide();
        break;
    case QEvent::Move:
    case QEvent::Resize: anpassen(); break;
    default: break;
    }
    return QWidget::eventFilter(objekt, ereignis);
}

void Fokusrahmen::anpassen()
{
    QRect flaeche = m_ziel->geometry();
    if (m_auchUeber)
        flaeche |= m_auchUeber->geometry();
    setGeometry(flaeche);
    const QRect innen = rect().adjusted(Breite, Breite, -Breite, -Breite);
    // The mask cuts out the middle: of 100 by 20 pixels a hole of 96 by 16 stays free, so
    // paintEvent() can fill everything.
    setMask(QRegion(rect()).subtracted(QRegion(innen)));
}

void Fokusrahmen::paintEvent(QPaintEvent *)
{
    QPainter maler(this);
    maler.fillRect(rect(), palette().color(QPalette::Highlight));
}
