#include "ui/MemoBegrenzung.h"

#include "editor/Memotext.h"
#include "store/Zeichensatz.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>

MemoBegrenzung::MemoBegrenzung(QPlainTextEdit *memo, qsizetype grenze)
    : QObject(memo), m_memo(memo), m_grenze(grenze), m_letzterGueltigerText(memo->toPlainText())
{
    connect(memo, &QPlainTextEdit::textChanged, this, &MemoBegrenzung::pruefen);
}

bool MemoBegrenzung::zulaessig(const QString &text, qsizetype grenze)
{
    return Memotext::laengeInDatei(text) <= grenze && Zeichensatz::speicherbar(text);
}

void MemoBegrenzung::textSetzen(const QString &text)
{
    m_stelltZurueck = true;
    m_memo->setPlainText(text);
    m_letzterGueltigerText = text;
    m_stelltZurueck = false;
}

void MemoBegrenzung::pruefen()
{
    if (m_stelltZurueck)
        return;
    const QString text = m_memo->toPlainText();
    if (zulaessig(text, m_grenze)) {
        m_letzterGueltigerText = text;
        return;
    }
    // Take the edit back, keeping the cursor where the user was typing.
    const int position = std::max(0, m_memo->textCursor().position() - static_cast<int>(text.size() - m_letzterGueltigerText.size()));
    m_stelltZurueck = true;
    m_memo->setPlainText(m_letzterGueltigerText);
    QTextCursor cursor = m_memo->textCursor();
    cursor.setPosition(std::min(position, static_cast<int>(m_letzterGueltigerText.size())));
    m_memo->setTextCursor(cursor);
    m_stelltZurueck = false;
    QApplication::beep();
}
