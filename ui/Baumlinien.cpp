#include "ui/Baumlinien.h"

#include <QPainter>
#include <QStyleOption>

namespace {

constexpr int Knopfgroesse = 9;

QColor zwischen(const QColor &a, const QColor &b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

} // namespace

// Based on whatever the application's style is, now and after a change.
Baumlinien::Baumlinien() : QProxyStyle() {}

void Baumlinien::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *maler,
                               const QWidget *widget) const
{
    if (element != PE_IndicatorBranch) {
        QProxyStyle::drawPrimitive(element, option, maler, widget);
        return;
    }
    const QRect r = option->rect;
    const QPoint mitte = r.center();
    const QColor farbe = zwischen(option->palette.color(QPalette::Base), option->palette.color(QPalette::Text));
    maler->save();
    maler->setPen(QPen(farbe, 1, Qt::DotLine));
    if (option->state & State_Item)
        maler->drawLine(mitte.x(), mitte.y(), r.right(), mitte.y());
    // A sibling below: the line runs on through the row; the last item ends it at its middle.
    if (option->state & State_Sibling)
        maler->drawLine(mitte.x(), r.top(), mitte.x(), r.bottom());
    else if (option->state & State_Item)
        maler->drawLine(mitte.x(), r.top(), mitte.x(), mitte.y());
    if (option->state & State_Children)
        knopfZeichnen(option, maler, mitte, farbe);
    maler->restore();
}

// The expand button: a small box with a plus, a minus once open.
void Baumlinien::knopfZeichnen(const QStyleOption *option, QPainter *maler, QPoint mitte, const QColor &farbe)
{
    const QRect knopf(mitte.x() - Knopfgroesse / 2, mitte.y() - Knopfgroesse / 2, Knopfgroesse, Knopfgroesse);
    maler->fillRect(knopf, option->palette.color(QPalette::Base));
    maler->setPen(QPen(farbe, 1));
    maler->drawRect(knopf.adjusted(0, 0, -1, -1));
    maler->setPen(QPen(option->palette.color(QPalette::Text), 1));
    maler->drawLine(knopf.left() + 2, mitte.y(), knopf.right() - 2, mitte.y());
    if (!(option->state & State_Open))
        maler->drawLine(mitte.x(), knopf.top() + 2, mitte.x(), knopf.bottom() - 2);
}
