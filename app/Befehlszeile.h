#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of the program: `tlm [Katalog]`, `--help`, `--version`. It is read
// before a window opens, and before the GUI application exists: help, version and a wrong call
// are answered on the terminal, also where no display can be reached, and the program ends
// without a window.
class Befehlszeile {
public:
    // Exit status of a wrong call (unknown option, more than one path, an address that names no
    // local file).
    static constexpr int Aufruffehler = 2;

    struct Ergebnis {
        bool fensterOeffnen = true; // false: the program ends at once with `rueckgabe`
        int rueckgabe = 0;
        QString katalog; // absolute path to open as "Öffnen..." would; empty: none
        QString ausgabe; // for standard output
        QString fehler;  // for standard error
    };

    // `argumente` as QCoreApplication::arguments() gives them, the program's name first. The
    // catalogue may be a path or a `file://` URL, as file managers pass it.
    static Ergebnis auswerten(const QStringList &argumente);

    // The arguments without the options the GUI application takes for itself (`-platform`,
    // `-style`, `-display`, ...), as it will remove them: what auswerten() is given before
    // that application is created.
    static QStringList ohneQtOptionen(const QStringList &argumente);

    // The program's options and its argument, declared once: the parser, the usage text and
    // the manual page are made from them. Names without dashes; one letter is a short option.
    struct Angabe {
        QStringList namen;
        QString beschreibung;
        bool argument = false; // the argument: its name stands as it is

        QString kopf() const; // "-h, --help", as the usage text and the manual page show it
    };
    static const QList<Angabe> &optionen(); // help first, version second
    static const Angabe &argument();
    static const QString &kurz(); // what the program does, as its manual page's NAME line says

    static QString aufruf(const QString &programm);
    static QString version();
};
