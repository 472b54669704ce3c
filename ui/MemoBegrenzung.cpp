/*
 * Checks each edit of a memo against the last accepted text and writes the checked text back where
 * it differs, with a flag raised around the program's own writes because setPlainText emits
 * textChanged and would re-enter pruefen.
 */
#include "ui/MemoBegrenzung.h"

#include "editor/Memoeingabe.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

MemoBegrenzung::MemoBegrenzung(QPlainTextEdit *memo, qsizetype grenze)
    : QObject(memo), m_memo(memo), m_grenze(grenze), m_letzterGueltigerText(text())
{
    connect(memo, &QPlainTextEdit::textChanged, this, &MemoBegrenzung::pruefen);
}

QString MemoBegrenzung::text() const
{
    return m_memo->document()->toRawText();
}

void MemoBegrenzung::textSetzen(const QString &text)
{
    m_stelltZurueck = true;
    m_memo->setPlainText(text);
    // Read back rather than copied from the argument: the document separates lines with U+2029,
    // and later edits are compared in that form.
    m_letzterGueltigerText = this->text();
    m_stelltZurueck = false;
}

void MemoBegrenzung::pruefen()
{
    if (m_stelltZurueck)
        return;
    const QString bearbeitet = text();
    const Memoeingabe::Ergebnis e = Memoeingabe::pruefen(m_letzterGueltigerText, bearbeitet, m_grenze);
    m_letzterGueltigerText = e.text;
    if (e.text != bearbeitet) {
        m_stelltZurueck = true;
        m_memo->setPlainText(e.text);
        QTextCursor cursor = m_memo->textCursor();
        cursor.setPosition(static_cast<int>(std::min(e.cursor, e.text.size())));
        m_memo->setTextCursor(cursor);
        m_stelltZurueck = false;
    }
    if (e.abgewiesen)
        QApplication::beep();
}
