#pragma once

#include "store/Dateisystem.h"

#include <cerrno>
#include <cstddef>

// The base of the test file systems: every file operation of the store is first shown to
// scheitert(), which decides by the derived class's rule whether it fails; a failing operation
// returns -errno as the real one would, all others run on the real file system. It is in force
// while it lives.
class PruefDateisystem : public Dateisystem {
public:
    enum Op {
        Oeffnen, Erzeugen, LesendOeffnen, NeuErzeugen, Lesen, Schreiben, Suchen, Groesse, Kuerzen,
        Synchronisieren, Schliessen, RechteSetzen, Eigenschaft, EchterPfad, Umbenennen, Loeschen,
        OrdnerSynchronisieren,
        Alle, // every kind of operation at once
        Keine // no operation
    };

    static const char *name(Op op)
    {
        static const char *const namen[] = {
            "oeffnen", "erzeugen", "lesendOeffnen", "neuErzeugen", "lesen", "schreiben", "suchen", "groesse",
            "kuerzen", "synchronisieren", "schliessen", "rechteSetzen", "eigenschaften", "echterPfad",
            "umbenennen", "loeschen", "ordnerSynchronisieren", "alle", "keine"};
        return namen[op];
    }

    PruefDateisystem() { Dateisystem::setzen(this); }
    ~PruefDateisystem() override { Dateisystem::setzen(nullptr); }
    PruefDateisystem(const PruefDateisystem &) = delete;
    PruefDateisystem &operator=(const PruefDateisystem &) = delete;

    // Every write transfers at most this many bytes, as a nearly full disk or a signal may cause.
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
        return scheitert(Schreiben) ? -m_fehler : Dateisystem::schreiben(fd, q, n < m_hoechstens ? n : m_hoechstens);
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
        const bool fehlschlag = scheitert(Schliessen);
        const int rc = Dateisystem::schliessen(fd);
        return fehlschlag ? -m_fehler : rc;
    }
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
    int umbenennen(const QByteArray &v, const QByteArray &n) override
    {
        return scheitert(Umbenennen) ? -m_fehler : Dateisystem::umbenennen(v, n);
    }
    int loeschen(const QByteArray &p) override { return scheitert(Loeschen) ? -m_fehler : Dateisystem::loeschen(p); }
    int ordnerSynchronisieren(const QByteArray &o) override
    {
        return scheitert(OrdnerSynchronisieren) ? -m_fehler : Dateisystem::ordnerSynchronisieren(o);
    }

protected:
    // Whether this call of `op` fails, with the errno m_fehler.
    virtual bool scheitert(Op op) = 0;

    int m_fehler = EIO;

private:
    std::size_t m_hoechstens = static_cast<std::size_t>(-1);
};
