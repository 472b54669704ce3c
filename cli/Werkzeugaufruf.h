#pragma once

#include "cli/Befehlstabelle.h"
#include "store/Fehler.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// What the user asked for on the command line: a command of Befehlstabelle with its operands
// and options, or the help (of one command, or of all) or the version.
struct Auftrag {
    enum class Art { Befehl, Hilfe, Version };

    Art art = Art::Hilfe;
    const Befehlsangabe *befehl = nullptr; // for Hilfe: the command asked about, or none
    QStringList operanden;                 // as many as the command declares, in its order
    QHash<QString, QString> werte;         // the value of each option given, by its name
    QStringList schalter;                  // the options without a value that were given

    QString datei() const { return operanden.value(0); }
    std::optional<QString> wert(const QString &option) const;
    bool gesetzt(const QString &option) const { return schalter.contains(option); }
};

// Reads the arguments (without the program's name) into an Auftrag as Qt's QCommandLineParser
// does, with the option set of the command given; options may stand before, between or after
// the operands, as "--name WERT" or "--name=WERT", an option's value is taken as it stands, and
// after "--" everything is an operand. The help texts come from Befehlstabelle as well.
class Werkzeugaufruf {
public:
    // A command or option the program does not know, one missing its value or operand, or a
    // value the command does not take. `befehl`: the command it concerns, if known.
    class Ungueltig : public Fehler {
    public:
        explicit Ungueltig(const QString &text, const Befehlsangabe *zu = nullptr) : Fehler(text), befehl(zu) {}
        const Befehlsangabe *befehl;
    };

    static Auftrag lesen(const QStringList &argumente);
    static QString hilfe();
    static QString hilfe(const Befehlsangabe &befehl);
    static QString version();
};
