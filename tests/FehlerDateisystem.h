#pragma once

#include "store/Dateisystem.h"

#include <array>
#include <cerrno>

// A file system for tests: counts every call and lets one chosen operation fail with a chosen
// errno from its n-th call on. It is in force while it lives.
class FehlerDateisystem : public Dateisystem {
public:
    enum Op {
        Keine, Oeffnen, Erzeugen, LesendOeffnen, NeuErzeugen, Lesen, Schreiben, Suchen, Groesse,
        Kuerzen, Synchronisieren, Schliessen, Umbenennen, Loeschen, RechteSetzen, Eigenschaft,
        EchterPfad, OrdnerSynchronisieren, AnzahlOps
    };

    // `fehler` 0 makes a read or write deliver 0 bytes.
    explicit FehlerDateisystem(Op op = Keine, int fehler = EIO, int abAufruf = 1)
        : m_op(op), m_fehler(fehler), m_abAufruf(abAufruf)
    {
        Dateisystem::setzen(this);
    }
    ~FehlerDateisystem() override { Dateisystem::setzen(nullptr); }
    FehlerDateisystem(const FehlerDateisystem &) = delete;
    FehlerDateisystem &operator=(const FehlerDateisystem &) = delete;

    int aufrufe(Op op) const { return m_aufrufe[op]; }
    // Every write transfers at most this many bytes, as a full disk or a signal may cause.
    void schreibenHoechstens(std::size_t bytes) { m_hoechstens = bytes; }

    int oeffnen(const QByteArray &p) override { return scheitert(Oeffnen) ? -m_fehler : Dateisystem::oeffnen(p); }
    int erzeugen(const QByteArray &p) override { return scheitert(Erzeugen) ? -m_fehler : Dateisystem::erzeugen(p); }
    int lesendOeffnen(const QByteArray &p) override
    {
        return scheitert(LesendOeffnen) ? -m_fehler : Dateisystem::lesendOeffnen(p);
    }
    int neuErzeugen(const QByteArray &p, unsigned r) override
    {
        return scheitert(NeuErzeugen) ? -m_fehler : Dateisystem::neuErzeugen(p, r);
    }
    long long lesen(int fd, void *z, std::size_t n) override
    {
        return scheitert(Lesen) ? -m_fehler : Dateisystem::lesen(fd, z, n);
    }
    long long schreiben(int fd, const void *q, std::size_t n) override
    {
        if (scheitert(Schreiben))
            return -m_fehler;
        return Dateisystem::schreiben(fd, q, m_hoechstens < n ? m_hoechstens : n);
    }
    long long suchen(int fd, std::int64_t p) override { return scheitert(Suchen) ? -m_fehler : Dateisystem::suchen(fd, p); }
    long long groesse(int fd) override { return scheitert(Groesse) ? -m_fehler : Dateisystem::groesse(fd); }
    int kuerzen(int fd, std::int64_t l) override { return scheitert(Kuerzen) ? -m_fehler : Dateisystem::kuerzen(fd, l); }
    int synchronisieren(int fd) override
    {
        return scheitert(Synchronisieren) ? -m_fehler : Dateisystem::synchronisieren(fd);
    }
    // Like the real close(), a failing close still releases the descriptor.
    int schliessen(int fd) override
    {
        const int rc = Dateisystem::schliessen(fd);
        return scheitert(Schliessen) ? -m_fehler : rc;
    }
    int umbenennen(const QByteArray &v, const QByteArray &n) override
    {
        return scheitert(Umbenennen) ? -m_fehler : Dateisystem::umbenennen(v, n);
    }
    int loeschen(const QByteArray &p) override { return scheitert(Loeschen) ? -m_fehler : Dateisystem::loeschen(p); }
    int rechteSetzen(int fd, unsigned r) override
    {
        return scheitert(RechteSetzen) ? -m_fehler : Dateisystem::rechteSetzen(fd, r);
    }
    int eigenschaften(const QByteArray &p, Eigenschaften &z) override
    {
        return scheitert(Eigenschaft) ? -m_fehler : Dateisystem::eigenschaften(p, z);
    }
    int echterPfad(const QByteArray &p, QByteArray &z) override
    {
        return scheitert(EchterPfad) ? -m_fehler : Dateisystem::echterPfad(p, z);
    }
    int ordnerSynchronisieren(const QByteArray &o) override
    {
        return scheitert(OrdnerSynchronisieren) ? -m_fehler : Dateisystem::ordnerSynchronisieren(o);
    }

private:
    bool scheitert(Op op) { return ++m_aufrufe[op] >= m_abAufruf && op == m_op; }

    Op m_op;
    int m_fehler;
    int m_abAufruf;
    std::size_t m_hoechstens = static_cast<std::size_t>(-1);
    std::array<int, AnzahlOps> m_aufrufe{};
};
