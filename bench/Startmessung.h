#pragma once

#include <QString>

#include <cstdint>

struct xcb_connection_t;

// The start of a window program as the user has it: from exec until its window is mapped on
// the X server, and the CPU time the process used until it fell quiet (no CPU for a while),
// read from the kernel when it is ended. Watches the display for the window itself, so the
// program needs no help of its own.
class Startmessung {
public:
    struct Ergebnis {
        double abgebildetMs; // exec -> MapNotify of the program's window
        double cpuMs;        // user + system until quiet
    };

    // Connects to `anzeige`; throws std::runtime_error when it cannot.
    explicit Startmessung(const QString &anzeige);
    ~Startmessung();
    Startmessung(const Startmessung &) = delete;
    Startmessung &operator=(const Startmessung &) = delete;

    // Starts `programm` (with no arguments) once, on the xcb platform. Throws
    // std::runtime_error when it does not start or shows no window.
    Ergebnis messen(const QString &programm);

private:
    bool vonProzess(std::uint32_t fenster, int pid);

    xcb_connection_t *m_verbindung = nullptr;
    std::uint32_t m_wurzel = 0;
    std::uint32_t m_pidAtom = 0;
};
