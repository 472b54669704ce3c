#include "ui/Katalogbeobachter.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

Katalogbeobachter::Katalogbeobachter(std::function<void()> pruefen, std::function<bool()> erlaubt, QObject *eltern)
    : QObject(eltern), m_pruefen(std::move(pruefen)), m_erlaubt(std::move(erlaubt))
{
    m_uhr.start();
    m_zeitgeber.setSingleShot(true);
    connect(&m_zeitgeber, &QTimer::timeout, this, &Katalogbeobachter::ausloesen);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &Katalogbeobachter::gemeldet);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &Katalogbeobachter::gemeldet);
}

void Katalogbeobachter::beobachten(const QString &pfad)
{
    if (pfad == m_pfad && !m_pfad.isEmpty()) {
        dateiWiederBeobachten();
        return;
    }
    beenden();
    m_pfad = pfad;
    const QString ordner = QFileInfo(pfad).absolutePath();
    // Where the watch limit is reached nothing is watched: the window's own comparisons remain.
    m_watcher.addPath(ordner);
    dateiWiederBeobachten();
}

void Katalogbeobachter::beenden()
{
    if (const QStringList alle = m_watcher.files() + m_watcher.directories(); !alle.isEmpty())
        m_watcher.removePaths(alle);
    m_pfad.clear();
    m_zeitgeber.stop();
    m_takt = Nachfuehrtakt();
}

// A file replaced by rename, or deleted and made again, is a new file: its watch went with the
// old one.
void Katalogbeobachter::dateiWiederBeobachten()
{
    if (!m_pfad.isEmpty() && !m_watcher.files().contains(m_pfad) && QFileInfo::exists(m_pfad))
        m_watcher.addPath(m_pfad);
}

void Katalogbeobachter::gemeldet()
{
    if (m_pfad.isEmpty())
        return;
    dateiWiederBeobachten();
    m_takt.gemeldet(m_uhr.elapsed());
    planen();
}

void Katalogbeobachter::planen()
{
    const std::optional<std::int64_t> faellig = m_takt.faellig();
    if (!faellig) {
        m_zeitgeber.stop();
        return;
    }
    m_zeitgeber.start(static_cast<int>(std::max<std::int64_t>(0, *faellig - m_uhr.elapsed())));
}

void Katalogbeobachter::ausloesen()
{
    // While a box is open the update waits for it to close (wiederErlaubt()).
    if (!m_erlaubt())
        return;
    m_takt.gelaufen(m_uhr.elapsed());
    m_pruefen();
}

void Katalogbeobachter::wiederErlaubt()
{
    if (!m_zeitgeber.isActive())
        planen();
}
