#pragma once

#include <QString>

#include <string>

// A file read whole into memory through the store's file system seam, such as the CSV file of
// an import. Only a regular file is read. Throws DateiFehler.
class Quelldatei {
public:
    static std::string lesen(const QString &pfad);
};
