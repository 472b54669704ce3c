#pragma once

#include <QObject>
#include <QWidget>

#include <cstdio>

// The control, action or dialog of type T named `name` among the children of `fenster`, as
// the form names it. A missing one ends the test at once, naming what was looked for.
template <class T>
T *element(const QWidget &fenster, const char *name)
{
    T *gefunden = fenster.findChild<T *>(QString::fromLatin1(name));
    if (!gefunden)
        qFatal("%s \"%s\" missing in %s", T::staticMetaObject.className(), name, qPrintable(fenster.objectName()));
    return gefunden;
}
