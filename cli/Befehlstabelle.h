#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Katalogbefehle;
struct Auftrag;

// What a file operand or an option's value names, so that the shell offers the right files.
enum class Dateiart { Keine, Beliebig, Katalog, Csv };

// An operand of a command, named as the help writes it ("DATEI").
struct Operandangabe {
    QString name;
    Dateiart art = Dateiart::Keine;
};

// An option: "--name", or "--name WERT" when it has a value name. `werte` lists the values it
// takes where they are a fixed set (the help shows them instead of the value name).
struct Optionsangabe {
    QString name; // without the dashes
    QString wertname;
    QString beschreibung;
    QStringList werte;
    Dateiart art = Dateiart::Keine;

    QString kopf() const; // "--format csv|json", as help and manual page show it
};

// A command: its operands in order, its own options, what it does, and the member of
// Katalogbefehle that runs it.
struct Befehlsangabe {
    QString name;
    QList<Operandangabe> operanden;
    QList<Optionsangabe> optionen;
    QString beschreibung;
    int (Katalogbefehle::*ausfuehren)(const Auftrag &) = nullptr;
    int rueckgabeBeiFehler = 1; // exit status when the command fails (Katalogbefehle::Fehlschlag)

    QString kopf() const;   // "export DATEI"
    QString aufruf() const; // "export DATEI [--format csv|json] [--ausgabe ZIEL] ..."
    const Optionsangabe *option(const QString &name) const;
};

struct Rueckgabeangabe {
    int wert;
    QString beschreibung;
};

// tlm-katalog's command line, declared once: the parser (Werkzeugaufruf), the help, the manual
// page and the shell completion are all made from these rows. A new command is a row here and
// the member of Katalogbefehle it names.
class Befehlstabelle {
public:
    static const QString &programm();     // "tlm-katalog"
    static const QString &kurz();         // the manual page's NAME line after the dash
    static const QString &beschreibung(); // what the program is and how options are written
    static const QList<Befehlsangabe> &befehle();
    static const QList<Optionsangabe> &allgemeineOptionen(); // --help, --version
    static const Optionsangabe &hilfe();                     // also one of every command
    static const Optionsangabe &version();
    static const QList<Rueckgabeangabe> &rueckgabewerte();
    static const Befehlsangabe *befehl(const QString &name);
};
