#pragma once

#include <QString>
#include <QStringList>

// A manual page in the man macros of groff, built section by section. Texts are given as the
// help shows them and written so that groff renders them as they stand: dashes as "\-" (a
// minus, so that an option copied from the page works), backslashes as "\e", a leading dot or
// apostrophe guarded, and every character outside ASCII as a "\[uXXXX]" escape, so that the
// page needs no particular encoding.
class Handbuchseite {
public:
    Handbuchseite(const QString &programm, const QString &version, const QString &kurz);

    void abschnitt(const QString &titel);                   // .SH
    void unterabschnitt(const QString &kopf);               // .SS
    void absatz(const QString &text);                       // text that groff fills
    void eintrag(const QString &kopf, const QString &text); // .TP: a head and its text
    void zeilen(const QStringList &roff);                   // lines already in roff (a synopsis), one per line

    QString inhalt() const { return m_inhalt; }

    static QString text(const QString &klar);
    // An option's or command's head ("--format csv|json", "-h, --help", "export DATEI"): the
    // names in bold, the operands and values in italics.
    static QString kopf(const QString &klar);
    static QString fett(const QString &klar) { return QStringLiteral("\\fB") + text(klar) + QStringLiteral("\\fR"); }
    static QString kursiv(const QString &klar) { return QStringLiteral("\\fI") + text(klar) + QStringLiteral("\\fR"); }

private:
    void zeile(const QString &roff);

    QString m_inhalt;
};
