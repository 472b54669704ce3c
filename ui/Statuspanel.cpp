#include "ui/Statuspanel.h"

#include <QAccessibleWidget>
#include <QTextDocument>

namespace {

// A panel reads as a status bar: a screen reader takes the change of its name as the news of
// the status line, as it takes a change of a status bar's text.
QAccessibleInterface *alsStatuszeile(const QString &klasse, QObject *objekt)
{
    if (klasse == QLatin1String(Statuspanel::staticMetaObject.className()) && objekt->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(objekt), QAccessible::StatusBar);
    return nullptr;
}

// A tooltip that looks like rich text is shown as rich text; such a text is escaped so that
// it is shown literally.
QString alsHinweis(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap) : text;
}

} // namespace

Statuspanel::Statuspanel(const QString &text, QWidget *eltern) : QLabel(eltern)
{
    static const bool eingerichtet = [] {
        QAccessible::installFactory(alsStatuszeile);
        return true;
    }();
    Q_UNUSED(eingerichtet)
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
    // Setting the name tells assistive technology that it changed: only a new text does, not
    // a new width.
    if (accessibleName() != voll)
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
