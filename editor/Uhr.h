#pragma once

#include <QDateTime>

#include <functional>

// The clock the program reads the day of a store and its start time from. Tests put a clock of
// their own in its place, so that nothing they check depends on the moment they run.
class Uhr {
public:
    static QDateTime jetzt();
    // Replaces the clock; an empty function restores the system's.
    static void setzen(std::function<QDateTime()> uhr);
};
