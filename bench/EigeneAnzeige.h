#pragma once

#include <QString>

#include <sys/types.h>

// An X server of the benchmark's own (Xvfb) on a display no one else uses, so that the window
// is measured on the platform the user has, shown and painted, yet never on the user's
// desktop. Stops the server when it goes.
class EigeneAnzeige {
public:
    // Starts Xvfb; afterwards laeuft() says whether it came up, and name() is its display.
    EigeneAnzeige();
    ~EigeneAnzeige();
    EigeneAnzeige(const EigeneAnzeige &) = delete;
    EigeneAnzeige &operator=(const EigeneAnzeige &) = delete;

    bool laeuft() const { return !m_name.isEmpty(); }
    QString name() const { return m_name; }

private:
    void beenden();

    pid_t m_pid = -1;
    QString m_name;
};
