#pragma once

#include "ui/Dialoge.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QHBoxLayout;
class QScreen;

// The program's modal message box. Built on QDialog rather than QMessageBox because a
// confirmation must tell its close box (Abgebrochen) apart from Esc (Nein).
// The text is plain text; a carriage return breaks the line, and lines wrap at half the
// width of the screen the box appears on. The box is centred on that screen.
class Meldungsfenster : public QDialog {
    Q_OBJECT

public:
    // The three kinds of Dialoge::Art, and the stop box of unexpected failures.
    enum class Sorte { Bestaetigung, Information, Fehler, Stopp };

    Meldungsfenster(QWidget *eltern, Sorte sorte, const QString &text);

    // Runs the box modally and returns the answer given.
    Dialoge::Antwort ausfuehren();

    // The answer given so far; before any, the answer of the close box.
    Dialoge::Antwort antwort() const { return m_antwort; }

    static Dialoge::Antwort zeigen(QWidget *eltern, Dialoge::Art art, const QString &text);
    static void stopp(QWidget *eltern, const QString &text);

    static Sorte sorteFuer(Dialoge::Art art);

public slots:
    // Esc: Nein for a confirmation, Ok otherwise.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *ereignis) override;
    void closeEvent(QCloseEvent *ereignis) override;

private:
    void knopfHinzufuegen(QHBoxLayout *reihe, const QString &beschriftung, Dialoge::Antwort antwort, bool vorgabe);
    void beantworten(Dialoge::Antwort antwort);
    void mittigAuf(const QScreen *bildschirm);

    bool m_mitJaNein;
    Dialoge::Antwort m_antwort;
};
