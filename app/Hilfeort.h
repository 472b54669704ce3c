#pragma once

#include <QString>

// Where the program's own help document lies: in the data folder of the prefix the program is
// installed in (share/talmiro beside bin/), and in the build tree, which copies it to the same
// place relative to its programs.
class Hilfeort {
public:
    static QString eigeneHilfe(const QString &programmOrdner);
};
