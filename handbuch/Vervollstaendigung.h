#pragma once

#include <QString>

// The bash completion of tlm-katalog, made from Befehlstabelle: the commands, each command's
// options, the values of an option that takes a fixed set, and for an operand or an option's
// value the files it names (catalogues *.tmd, CSV sources *.csv, or any file) and folders.
// It uses bash's own compgen and compopt only, so it needs no helpers of the bash-completion
// package.
class Vervollstaendigung {
public:
    static QString skript();
};
