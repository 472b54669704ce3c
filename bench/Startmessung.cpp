/*
 * Measures how long a program takes from its spawn until its first window is mapped, and how much
 * CPU time it uses until it is idle. The constructor subscribes to map events on the root window;
 * messen() then starts the program, matches those events to its process id, watches its tick count
 * in /proc until it stands still, and ends it to collect its resource usage. The connection and
 * its event queue are shared by successive calls, so each call drains the queue first.
 */
#include "bench/Startmessung.h"

#include <QFile>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

extern char **environ;

namespace {

using Uhr = std::chrono::steady_clock;

// The process's CPU time in clock ticks, from /proc: enough to see whether it still works.
long long ticks(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string zeile;
    std::getline(stat, zeile);
    // Fields after the command name, which stands in parentheses and may hold spaces.
    const std::size_t klammer = zeile.rfind(')');
    if (klammer == std::string::npos)
        return -1;
    // Skipping ") " makes the state, field 3 of the line, the first one read, so i follows the
    // numbering of proc: 14 is user time, 15 system time.
    std::istringstream felder(zeile.substr(klammer + 2));
    std::string feld;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && felder >> feld; ++i) {
        if (i == 14)
            utime = std::stoll(feld);
        else if (i == 15)
            stime = std::stoll(feld);
    }
    return utime + stime;
}

double millisekunden(Uhr::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

Startmessung::Startmessung(const QString &anzeige)
{
    m_verbindung = xcb_connect(anzeige.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(m_verbindung))
        throw std::runtime_error("cannot connect to display " + anzeige.toStdString());
    m_wurzel = xcb_setup_roots_iterator(xcb_get_setup(m_verbindung)).data->root;
    // Told of every window mapped on the root, which is where a top-level window lives when
    // no window manager runs.
    const std::uint32_t maske = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_verbindung, m_wurzel, XCB_CW_EVENT_MASK, &maske);
    const char name[] = "_NET_WM_PID";
    // The atom is created if no client has used it yet. Waiting for the reply also sends the event
    // mask request before it, so the subscription stands before a program is started.
    xcb_intern_atom_reply_t *atom
        = xcb_intern_atom_reply(m_verbindung, xcb_intern_atom(m_verbindung, 0, sizeof name - 1, name), nullptr);
    if (atom)
        m_pidAtom = atom->atom;
    std::free(atom);
}

Startmessung::~Startmessung()
{
    xcb_disconnect(m_verbindung);
}

bool Startmessung::vonProzess(std::uint32_t fenster, int pid)
{
    xcb_get_property_reply_t *antwort = xcb_get_property_reply(
        m_verbindung, xcb_get_property(m_verbindung, 0, fenster, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    bool gleich = false;
    // The length is in bytes: a window without the property yields 0 and counts as foreign.
    if (antwort && xcb_get_property_value_length(antwort) == 4) {
        std::uint32_t wert = 0;
        std::memcpy(&wert, xcb_get_property_value(antwort), 4);
        gleich = static_cast<int>(wert) == pid;
    }
    std::free(antwort);
    return gleich;
}

Startmessung::Ergebnis Startmessung::messen(const QString &programm)
{
    // Events of an earlier run are no part of this one.
    while (xcb_generic_event_t *alt = xcb_poll_for_event(m_verbindung))
        std::free(alt);

    const QByteArray pfad = QFile::encodeName(programm);
    char *argumente[] = {const_cast<char *>(pfad.constData()), nullptr};
    pid_t pid = 0;
    const Uhr::time_point anfang = Uhr::now();
    if (::posix_spawn(&pid, pfad.constData(), nullptr, nullptr, argumente, environ) != 0)
        throw std::runtime_error("cannot start " + programm.toStdString());

    // Reaps the child, so it may run only once per start; wait4 is repeated when a signal
    // interrupts it.
    const auto ende = [pid](bool toeten) {
        if (toeten)
            ::kill(pid, SIGTERM);
        int status = 0;
        rusage verbrauch{};
        while (::wait4(pid, &status, 0, &verbrauch) < 0 && errno == EINTR) {
        }
        return verbrauch;
    };

    // Waits for the map, at most ten seconds.
    double abgebildet = -1;
    const int fd = xcb_get_file_descriptor(m_verbindung);
    while (abgebildet < 0 && Uhr::now() - anfang < std::chrono::seconds(10)) {
        xcb_generic_event_t *e = xcb_poll_for_event(m_verbindung);
        // The queue is asked before the socket, since waiting for a reply in vonProzess may
        // already have read events into it. The 100 ms limit lets the loop check its deadline
        // again.
        if (!e) {
            pollfd warten{fd, POLLIN, 0};
            ::poll(&warten, 1, 100);
            continue;
        }
        // Taken before vonProzess, whose round trip to the server would otherwise count as start
        // time.
        const Uhr::time_point jetzt = Uhr::now();
        // The top bit only marks events sent by another client.
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(e);
            if (map->event == m_wurzel && vonProzess(map->window, pid))
                abgebildet = millisekunden(jetzt - anfang);
        }
        std::free(e);
    }
    if (abgebildet < 0) {
        ende(true);
        throw std::runtime_error(programm.toStdString() + " showed no window");
    }

    // Quiet: no CPU tick for 300 ms in a row, at most ten seconds after the map.
    long long zuletzt = ticks(pid);
    Uhr::time_point seit = Uhr::now();
    const Uhr::time_point frist = seit + std::chrono::seconds(10);
    // Each new tick restarts the 300 ms: work seen at 120 ms moves the earliest end to about 420
    // ms.
    while (Uhr::now() - seit < std::chrono::milliseconds(300) && Uhr::now() < frist) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const long long jetzt = ticks(pid);
        if (jetzt != zuletzt) {
            zuletzt = jetzt;
            seit = Uhr::now();
        }
    }
    // The usage from wait4 is finer than the ticks, which serve only to detect idleness.
    const rusage verbrauch = ende(true);
    const auto ms
        = [](const timeval &t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3; };
    return {abgebildet, ms(verbrauch.ru_utime) + ms(verbrauch.ru_stime)};
}
