#pragma once

#include <QObject>
#include <QString>

class QPlainTextEdit;

// Holds the description memo to what its record field can store: at most `grenze` characters
// in the file (a line break takes two) and only Windows-1252 characters. Of an edit that would
// break either rule the memo keeps what fits (see Memoeingabe) and beeps; nothing already in
// the memo is cut or replaced.
class MemoBegrenzung : public QObject {
    Q_OBJECT
public:
    MemoBegrenzung(QPlainTextEdit *memo, qsizetype grenze);

    // Shows a text the program puts there (a record read from a file) as it is.
    void textSetzen(const QString &text);
    // Every character the memo shows, non-breaking spaces among them; lines are separated by
    // paragraph separators (U+2029), as the memo holds them. toPlainText() would turn a
    // non-breaking space into a blank.
    QString text() const;

private:
    void pruefen();

    QPlainTextEdit *m_memo;
    qsizetype m_grenze;
    QString m_letzterGueltigerText;
    bool m_stelltZurueck = false;
};
