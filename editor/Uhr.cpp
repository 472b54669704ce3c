/*
 * Reads the time from a replaceable function and falls back to the system clock while none is set.
 */
#include "editor/Uhr.h"

namespace {

std::function<QDateTime()> &ersatzUhr()
{
    static std::function<QDateTime()> uhr;
    return uhr;
}

} // namespace

QDateTime Uhr::jetzt()
{
    return ersatzUhr() ? ersatzUhr()() : QDateTime::currentDateTime();
}

void Uhr::setzen(std::function<QDateTime()> uhr)
{
    ersatzUhr() = std::move(uhr);
}
