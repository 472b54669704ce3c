/*
 * Formats a time as two-digit hour (0 to 23), minute and second, joined by the separator found in
 * the locale's long time format.
 */
#include "ui/Uhrzeit.h"

#include <algorithm>

namespace {

QString zweistellig(int zahl)
{
    return QStringLiteral("%1").arg(zahl, 2, 10, QLatin1Char('0'));
}

} // namespace

QString Uhrzeit::trenner(const QLocale &ort)
{
    const QString format = ort.timeFormat(QLocale::LongFormat);
    const auto istStunde = [](QChar z) { return z == QLatin1Char('h') || z == QLatin1Char('H'); };
    qsizetype anfang = 0;
    while (anfang < format.size() && !istStunde(format.at(anfang)))
        ++anfang;
    while (anfang < format.size() && istStunde(format.at(anfang)))
        ++anfang;
    // Whatever lies between the first run of h or H and the next m is the candidate: "HH.mm.ss"
    // yields ".".
    qsizetype ende = anfang;
    while (ende < format.size() && format.at(ende) != QLatin1Char('m'))
        ++ende;
    const QString zwischen = format.mid(anfang, ende - anfang);
    // Quoted or lettered text, as in "H'h'mm", an empty gap or a missing m falls back to ":".
    const bool schlicht = !zwischen.isEmpty() && ende < format.size()
                          && std::none_of(zwischen.begin(), zwischen.end(),
                                          [](QChar z) { return z.isLetter() || z == QLatin1Char('\''); });
    return schlicht ? zwischen : QStringLiteral(":");
}

QString Uhrzeit::text(const QTime &zeit, const QLocale &ort)
{
    const QString t = trenner(ort);
    return zweistellig(zeit.hour()) + t + zweistellig(zeit.minute()) + t + zweistellig(zeit.second());
}
