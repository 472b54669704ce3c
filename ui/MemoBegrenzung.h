#pragma once

#include <QObject>
#include <QString>

class QPlainTextEdit;

// Holds the description memo to what its record field can store: at most `grenze` characters
// in the file (a line break takes two) and only Windows-1252 characters. An edit that would
// break either rule is taken back as a whole, so nothing is ever cut or replaced silently.
class MemoBegrenzung : public QObject {
    Q_OBJECT
public:
    MemoBegrenzung(QPlainTextEdit *memo, qsizetype grenze);

    // Shows a text the program puts there (a record read from a file) as it is.
    void textSetzen(const QString &text);

    static bool zulaessig(const QString &text, qsizetype grenze);

private:
    void pruefen();

    QPlainTextEdit *m_memo;
    qsizetype m_grenze;
    QString m_letzterGueltigerText;
    bool m_stelltZurueck = false;
};
