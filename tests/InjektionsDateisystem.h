#pragma once

#include "PruefDateisystem.h"

#include <QList>

// A file system for tests that numbers every file operation of the store and makes exactly one
// of them fail with a chosen errno: the k-th operation of all, or the k-th of one kind. The
// operations before and after it run on the real file system, so a test sees the store's own
// clean-up at work.
class InjektionsDateisystem : public PruefDateisystem {
public:
    // Makes the k-th operation (counted from 1) of kind `art` fail with `fehler`; k 0 fails none.
    void scheitereBei(int k, int fehler, Op art = Alle)
    {
        m_k = k;
        m_fehler = fehler;
        m_art = art;
    }

    // Every operation so far, in order.
    const QList<Op> &protokoll() const { return m_protokoll; }
    bool erreicht() const { return m_erreicht; }
    // The kind of the operation that failed; only when erreicht().
    Op gescheitert() const { return m_gescheitert; }

protected:
    bool scheitert(Op op) override
    {
        m_protokoll.append(op);
        if (m_art != Alle && m_art != op)
            return false;
        if (++m_gezaehlt != m_k)
            return false;
        m_erreicht = true;
        m_gescheitert = op;
        return true;
    }

private:
    int m_k = 0;
    Op m_art = Alle;
    int m_gezaehlt = 0;
    bool m_erreicht = false;
    Op m_gescheitert = Alle;
    QList<Op> m_protokoll;
};
