#pragma once

#include <QCursor>
#include <QGuiApplication>

// The busy cursor while a long step of one handler runs; put back when the step ends, also
// when it ends by a failure.
class Wartezeiger {
public:
    explicit Wartezeiger(bool zeigen) : m_gezeigt(zeigen)
    {
        if (m_gezeigt)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Wartezeiger()
    {
        if (m_gezeigt)
            QGuiApplication::restoreOverrideCursor();
    }
    Wartezeiger(const Wartezeiger &) = delete;
    Wartezeiger &operator=(const Wartezeiger &) = delete;

private:
    bool m_gezeigt;
};
