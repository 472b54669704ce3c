#pragma once

#include <QProxyStyle>

// The tree's style: lines, expand buttons and root lines, as the layout asks, in whatever style
// the desktop uses (Qt's own styles draw arrows only). Lines and buttons take a colour between
// the tree's background and its text, so they show in light and dark colour schemes alike.
class Baumlinien : public QProxyStyle {
    Q_OBJECT
public:
    Baumlinien();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *maler,
                       const QWidget *widget = nullptr) const override;

private:
    static void knopfZeichnen(const QStyleOption *option, QPainter *maler, QPoint mitte, const QColor &farbe);
};
