#pragma once

#include <QObject>

class QAbstractItemView;

// Tells assistive technology which entry of a view has the focus when the view takes it. Qt
// reports the view itself as focused after the view's own focus handling, and a screen reader
// reads the last focus event: without this, entering a tree with Tab reads only the tree.
class Zeilenfokus : public QObject {
    Q_OBJECT
public:
    explicit Zeilenfokus(QAbstractItemView *ansicht);

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    void melden();

    QAbstractItemView *m_ansicht;
};
