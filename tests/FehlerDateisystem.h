#pragma once

#include "PruefDateisystem.h"

#include <array>

// A file system for tests: counts every call and lets one chosen operation fail with a chosen
// errno from its n-th call on.
class FehlerDateisystem : public PruefDateisystem {
public:
    // `fehler` 0 makes a read or write deliver 0 bytes.
    explicit FehlerDateisystem(Op op = Keine, int fehler = EIO, int abAufruf = 1) : m_op(op), m_abAufruf(abAufruf)
    {
        m_fehler = fehler;
    }

    int aufrufe(Op op) const { return m_aufrufe[op]; }

protected:
    bool scheitert(Op op) override { return ++m_aufrufe[op] >= m_abAufruf && op == m_op; }

private:
    Op m_op;
    int m_abAufruf;
    std::array<int, Keine + 1> m_aufrufe{};
};
