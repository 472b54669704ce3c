/*
 * Rejects unstorable text outright, with no intermediate state while typing.
 */
#include "ui/SpeicherbarValidator.h"

#include "store/Zeichensatz.h"

QValidator::State SpeicherbarValidator::validate(QString &input, int &) const
{
    return Zeichensatz::speicherbar(input) ? Acceptable : Invalid;
}
