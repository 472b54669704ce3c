#pragma once

#include "view/Nachfuehrtakt.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Watches the catalogue a window shows: the file, and its folder, since a sync tool or a
// compaction puts a new file in place by rename, which a watch on the old file does not see
// (the watch on the file is renewed then). Every notice goes to a Nachfuehrtakt; when an update
// is due and the window allows it (no box of it open), `pruefen` is called, which compares the
// file's stand with the view's and updates the view when they differ. A file system on which
// the kernel sees no remote change gives no notices: the window compares on its own as well.
class Katalogbeobachter : public QObject {
    Q_OBJECT
public:
    Katalogbeobachter(std::function<void()> pruefen, std::function<bool()> erlaubt, QObject *eltern = nullptr);

    // Watches `pfad` from now on (the same path again: nothing changes).
    void beobachten(const QString &pfad);
    void beenden();
    // The window allows updates again (its last box closed): one that waited runs now.
    void wiederErlaubt();

private:
    void gemeldet();
    void planen();
    void ausloesen();
    void dateiWiederBeobachten();

    std::function<void()> m_pruefen;
    std::function<bool()> m_erlaubt;
    QFileSystemWatcher m_watcher;
    QTimer m_zeitgeber;
    QElapsedTimer m_uhr;
    Nachfuehrtakt m_takt;
    QString m_pfad;
};
