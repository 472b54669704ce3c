#pragma once

#include "store/Dateisystem.h"

#include <QByteArray>
#include <QList>

#include <cerrno>

// A file system for tests that numbers every file operation of the store and makes exactly one
// of them fail with a chosen errno: the k-th operation of all, or the k-th of one kind. The
// operations before and after it run on the real file system, so a test sees the store's own
// clean-up at work. It is in force while it lives.
class InjektionsDateisystem : public Dateisystem {
public:
    enum class Op {
        Oeffnen, Erzeugen, LesendOeffnen, NeuErzeugen, Lesen, Schreiben, Suchen, Groesse, Kuerzen,
        Synchronisieren, Schliessen, RechteSetzen, Eigenschaften, EchterPfad, Umbenennen, Loeschen,
        OrdnerSynchronisieren, Alle
    };

    InjektionsDateisystem() { Dateisystem::setzen(this); }
    ~InjektionsDateisystem() override { Dateisystem::setzen(nullptr); }
    InjektionsDateisystem(const InjektionsDateisystem &) = delete;
    InjektionsDateisystem &operator=(const InjektionsDateisystem &) = delete;

    // Makes the k-th operation (counted from 1) of kind `art` fail with `fehler`; k 0 fails none.
    void scheitereBei(int k, int fehler, Op art = Op::Alle)
    {
        m_k = k;
        m_fehler = fehler;
        m_art = art;
    }

    // Every write transfers at most this many bytes, as a nearly full disk may cause.
    void schreibenHoechstens(std::size_t bytes) { m_hoechstens = bytes; }

    // Every operation so far, in order.
    const QList<Op> &protokoll() const { return m_protokoll; }
    bool erreicht() const { return m_erreicht; }
    // The kind of the operation that failed; only when erreicht().
    Op gescheitert() const { return m_gescheitert; }

    static const char *name(Op op)
    {
        static const char *const namen[] = {
            "oeffnen", "erzeugen", "lesendOeffnen", "neuErzeugen", "lesen", "schreiben", "suchen", "groesse",
            "kuerzen", "synchronisieren", "schliessen", "rechteSetzen", "eigenschaften", "echterPfad",
            "umbenennen", "loeschen", "ordnerSynchronisieren", "alle"};
        return namen[static_cast<int>(op)];
    }

    int oeffnen(const QByteArray &p) override { return scheitert(Op::Oeffnen) ? -m_fehler : Dateisystem::oeffnen(p); }
    int erzeugen(const QByteArray &p) override { return scheitert(Op::Erzeugen) ? -m_fehler : Dateisystem::erzeugen(p); }
    int lesendOeffnen(const QByteArray &p) override
    {
        return scheitert(Op::LesendOeffnen) ? -m_fehler : Dateisystem::lesendOeffnen(p);
    }
    int neuErzeugen(const QByteArray &p, unsigned r) override
    {
        return scheitert(Op::NeuErzeugen) ? -m_fehler : Dateisystem::neuErzeugen(p, r);
    }
    long long lesen(int fd, void *z, std::size_t n) override
    {
        return scheitert(Op::Lesen) ? -m_fehler : Dateisystem::lesen(fd, z, n);
    }
    long long schreiben(int fd, const void *q, std::size_t n) override
    {
        return scheitert(Op::Schreiben) ? -m_fehler : Dateisystem::schreiben(fd, q, n < m_hoechstens ? n : m_hoechstens);
    }
    long long suchen(int fd, std::int64_t p) override
    {
        return scheitert(Op::Suchen) ? -m_fehler : Dateisystem::suchen(fd, p);
    }
    long long groesse(int fd) override { return scheitert(Op::Groesse) ? -m_fehler : Dateisystem::groesse(fd); }
    int kuerzen(int fd, std::int64_t l) override
    {
        return scheitert(Op::Kuerzen) ? -m_fehler : Dateisystem::kuerzen(fd, l);
    }
    int synchronisieren(int fd) override
    {
        return scheitert(Op::Synchronisieren) ? -m_fehler : Dateisystem::synchronisieren(fd);
    }
    // Like the real close(), a failing close still releases the descriptor.
    int schliessen(int fd) override
    {
        const bool fehlschlag = scheitert(Op::Schliessen);
        const int rc = Dateisystem::schliessen(fd);
        return fehlschlag ? -m_fehler : rc;
    }
    int rechteSetzen(int fd, unsigned r) override
    {
        return scheitert(Op::RechteSetzen) ? -m_fehler : Dateisystem::rechteSetzen(fd, r);
    }
    int eigenschaften(const QByteArray &p, Eigenschaften &z) override
    {
        return scheitert(Op::Eigenschaften) ? -m_fehler : Dateisystem::eigenschaften(p, z);
    }
    int echterPfad(const QByteArray &p, QByteArray &z) override
    {
        return scheitert(Op::EchterPfad) ? -m_fehler : Dateisystem::echterPfad(p, z);
    }
    int umbenennen(const QByteArray &v, const QByteArray &n) override
    {
        return scheitert(Op::Umbenennen) ? -m_fehler : Dateisystem::umbenennen(v, n);
    }
    int loeschen(const QByteArray &p) override { return scheitert(Op::Loeschen) ? -m_fehler : Dateisystem::loeschen(p); }
    int ordnerSynchronisieren(const QByteArray &o) override
    {
        return scheitert(Op::OrdnerSynchronisieren) ? -m_fehler : Dateisystem::ordnerSynchronisieren(o);
    }

private:
    bool scheitert(Op op)
    {
        m_protokoll.append(op);
        if (m_art != Op::Alle && m_art != op)
            return false;
        if (++m_gezaehlt != m_k)
            return false;
        m_erreicht = true;
        m_gescheitert = op;
        return true;
    }

    int m_k = 0;
    int m_fehler = EIO;
    Op m_art = Op::Alle;
    std::size_t m_hoechstens = static_cast<std::size_t>(-1);
    int m_gezaehlt = 0;
    bool m_erreicht = false;
    Op m_gescheitert = Op::Alle;
    QList<Op> m_protokoll;
};
