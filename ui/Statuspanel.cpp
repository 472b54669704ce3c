#include "ui/Statuspanel.h"

#include <QTextDocument>

namespace {

// A tooltip that looks like rich text is shown as rich text; such a text is escaped so that
// it is shown literally.
QString alsHinweis(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap) : text;
}

} // namespace

Statuspanel::Statuspanel(const QString &text, QWidget *eltern) : QLabel(eltern)
{
    setTextFormat(Qt::PlainText);
    setzen(text);
}

void Statuspanel::setzen(const QString &text)
{
    m_vorne = text;
    m_pfad.clear();
    m_hinten.clear();
    m_mitPfad = false;
    zeigen();
}

void Statuspanel::setzen(const QString &vorne, const QString &pfad, const QString &hinten)
{
    m_vorne = vorne;
    m_pfad = pfad;
    m_hinten = hinten;
    m_mitPfad = true;
    zeigen();
}

void Statuspanel::resizeEvent(QResizeEvent *ereignis)
{
    QLabel::resizeEvent(ereignis);
    zeigen();
}

void Statuspanel::zeigen()
{
    const QString voll = vollerText();
    setAccessibleName(voll);
    if (!m_mitPfad) {
        setToolTip(QString());
        setText(voll);
        return;
    }
    setToolTip(alsHinweis(voll));
    const QFontMetrics masse = fontMetrics();
    const int platz = contentsRect().width() - 2 * margin() - masse.horizontalAdvance(m_vorne + m_hinten);
    const QString pfad
        = masse.horizontalAdvance(m_pfad) <= platz ? m_pfad : masse.elidedText(m_pfad, Qt::ElideMiddle, qMax(platz, 0));
    setText(m_vorne + pfad + m_hinten);
}
