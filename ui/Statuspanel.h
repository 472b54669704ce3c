#pragma once

#include <QLabel>

// One panel of the status line. It shows plain text only, never rich text, so a path or a
// name is shown as it is written. A text given as a path between two fixed parts keeps both
// parts in sight: when the whole does not fit, the path is shortened in the middle, and the
// full text is the panel's tooltip and its accessible name. Assistive technology reads a panel
// as a status bar and hears each new text as it is set.
class Statuspanel : public QLabel {
    Q_OBJECT
public:
    Statuspanel(const QString &text, QWidget *eltern);

    // A short text, shown as it is.
    void setzen(const QString &text);
    // `vorne` + `pfad` + `hinten`, the path shortened in the middle where needed.
    void setzen(const QString &vorne, const QString &pfad, const QString &hinten);

    QString vollerText() const { return m_vorne + m_pfad + m_hinten; }

protected:
    void resizeEvent(QResizeEvent *ereignis) override;

private:
    void zeigen();

    QString m_vorne;
    QString m_pfad;
    QString m_hinten;
    bool m_mitPfad = false;
};
