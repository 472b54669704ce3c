#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

// The time of day as the status line shows it: hours on the 24-hour clock, minutes and
// seconds, two digits each, joined by the time separator of the given locale.
class Uhrzeit {
public:
    static QString text(const QTime &zeit, const QLocale &ort);

    // What the locale writes between hours and minutes; a colon where it writes no plain
    // separator there (a quoted word, or nothing).
    static QString trenner(const QLocale &ort);
};
