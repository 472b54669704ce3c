#pragma once

#include <QPointer>
#include <QWidget>

// A ring in the highlight colour around a control while it has the keyboard focus, drawn over
// the control's own frame, so that the focus is plainly visible where the style shows little
// of it (a list or tree without a current entry, the category selector under its panel). It
// takes no input; the mouse reaches the control through it.
class Fokusrahmen : public QWidget {
    Q_OBJECT
public:
    // The ring surrounds `ziel`, and `auchUeber` as well when given (a part lying over it).
    explicit Fokusrahmen(QWidget *ziel, QWidget *auchUeber = nullptr);

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;
    void paintEvent(QPaintEvent *ereignis) override;

private:
    void anpassen();

    QPointer<QWidget> m_ziel;
    QPointer<QWidget> m_auchUeber;
};
