#pragma once

#include "store/Dateistand.h"

#include <QString>

// The file at `pfad` opened a second time for reading, when it is still the file `stand` names:
// the catalogue as its lock holder sees it, or a temporary file of the running command. Closed
// with the object. Throws DateiFehler; EBUSY when another file stands at the path by now.
class Zweitzugriff {
public:
    Zweitzugriff(const QString &pfad, const Dateistand &stand);
    ~Zweitzugriff();
    Zweitzugriff(const Zweitzugriff &) = delete;
    Zweitzugriff &operator=(const Zweitzugriff &) = delete;

    int fd() const { return m_fd; }
    // Closes the file, for a caller to whom a failure of that matters; the destructor closes
    // without a word.
    void schliessen();

private:
    QString m_pfad;
    int m_fd;
};
