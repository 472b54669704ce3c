#pragma once

#include "store/TSatz.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstring>

// Records, fields and files as the bytes they are.

inline QByteArray bytesVon(const TSatz &satz)
{
    return QByteArray(reinterpret_cast<const char *>(&satz), int(sizeof satz));
}

inline TSatz satzAus(const QByteArray &roh)
{
    TSatz satz;
    std::memcpy(&satz, roh.constData(), sizeof satz);
    return satz;
}

// A short text by hand: the length byte, the bytes, then `fuell` up to the capacity.
inline QByteArray feldVonHand(const QByteArray &text, int kapazitaet, char fuell = '\0')
{
    QByteArray roh(1 + kapazitaet, fuell);
    roh[0] = char(text.size());
    roh.replace(1, text.size(), text);
    return roh;
}

// A record by hand from its eight fields' Windows-1252 bytes, each filled up to its capacity.
inline QByteArray satzVonHand(const QList<QByteArray> &felder, char fuell = '\0')
{
    static const int kapazitaet[] = {30, 30, 255, 30, 15, 30, 15, 10};
    QByteArray roh;
    for (int f = 0; f < 8; ++f)
        roh += feldVonHand(felder.value(f), kapazitaet[f], fuell);
    return roh;
}

// A file's bytes; "<fehlt>" when it cannot be read, so that a missing file never passes for an
// empty one.
inline QByteArray dateiInhalt(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}
