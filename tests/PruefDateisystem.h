/*
 * Puts a switch in front of the store's file operations so that a test can make chosen ones fail.
 * An override first asks gezaehlt(), which calls the derived class's scheitert() under a mutex,
 * and then either returns the negated m_fehler or hands the call on to Dateisystem. Closing and
 * releasing a descriptor reach the real file system in both cases. The constructor installs the
 * object as the store's file system and the destructor takes it out again, so its lifetime bounds
 * the test's influence. Derived classes keep their counters in scheitert() and may override single
 * operations again to change what they report.
 */
#pragma once

#include "store/Dateisystem.h"

#include <cerrno>
#include <cstddef>
#include <mutex>

// The base of the test file systems: every file operation of the store is first shown to
// scheitert(), which decides by the derived class's rule whether it fails; a failing operation
// returns -errno as the real one would, all others run on the real file system. It is in force
// while it lives.
class PruefDateisystem : public Dateisystem {
public:
    // The values are also the indices into the table in name(), so a new operation goes before
    // Alle and needs its text at the same place there. Alle and Keine serve only the rules of
    // derived classes: no override passes them to gezaehlt(), so a rule that compares with Keine
    // matches nothing, and one that accepts Alle has to test for it itself.
    enum Op {
        Oeffnen,
        LesendOeffnen,
        NeuErzeugen,
        Lesen,
        Schreiben,
        Suchen,
        Status,
        Kuerzen,
        Synchronisieren,
        Schliessen,
        RechteSetzen,
        BesitzerSetzen,
        AttributeUebertragen,
        Sperren,
        Eigenschaft,
        VerknuepfungLesen,
        Umbenennen,
        Loeschen,
        OrdnerSynchronisieren,
        AusschreibenAnstossen,
        UnbenanntErzeugen,
        SperrenWarten,
        UmbenennenOhneErsatz,
        Verknuepfen,
        Klonen,
        BereichKopieren,
        InPapierkorb,
        Verdoppeln,
        OrdnerLesen,
        Festhalten,
        Loslassen,
        AusschreibenAbwarten,
        ZwischenspeicherFreigeben,
        Alle, // every kind of operation at once
        Keine // no operation
    };

    // Zaehlsystem compares these texts with the operation given on its command line, so changing
    // one changes what "halt=schreiben:3" and the like must say.
    static const char *name(Op op)
    {
        // In the order of Op: Lesen has the value 3 and finds "lesen" at index 3. A line left out
        // would shift every name after it by one and let the last value read past the end.
        static const char *const namen[] = {"oeffnen",
                                            "lesendOeffnen",
                                            "neuErzeugen",
                                            "lesen",
                                            "schreiben",
                                            "suchen",
                                            "status",
                                            "kuerzen",
                                            "synchronisieren",
                                            "schliessen",
                                            "rechteSetzen",
                                            "besitzerSetzen",
                                            "attributeUebertragen",
                                            "sperren",
                                            "eigenschaften",
                                            "verknuepfungLesen",
                                            "umbenennen",
                                            "loeschen",
                                            "ordnerSynchronisieren",
                                            "ausschreibenAnstossen",
                                            "unbenanntErzeugen",
                                            "sperrenWarten",
                                            "umbenennenOhneErsatz",
                                            "verknuepfen",
                                            "klonen",
                                            "bereichKopieren",
                                            "inPapierkorb",
                                            "verdoppeln",
                                            "ordnerLesen",
                                            "festhalten",
                                            "loslassen",
                                            "ausschreibenAbwarten",
                                            "zwischenspeicherFreigeben",
                                            "alle",
                                            "keine"};
        return namen[op];
    }

    // Installed before the derived part is constructed, so no file operation may run until
    // construction is complete: scheitert() has no body yet.
    PruefDateisystem() { Dateisystem::setzen(this); }
    // Sets nullptr, not whichever object was installed before, so two of these must not overlap:
    // the end of one would also remove the other.
    ~PruefDateisystem() override { Dateisystem::setzen(nullptr); }
    // A copy's destructor would uninstall the original while that still lives.
    PruefDateisystem(const PruefDateisystem &) = delete;
    PruefDateisystem &operator=(const PruefDateisystem &) = delete;

    // Every write transfers at most this many bytes, as a nearly full disk or a signal may cause.
    void schreibenHoechstens(std::size_t bytes) { m_hoechstens = bytes; }

    // On failure the real call is left out altogether: no descriptor comes into being, and with
    // the default EIO the caller gets -EIO.
    int oeffnen(const QString &p) override { return gezaehlt(Oeffnen) ? -m_fehler : Dateisystem::oeffnen(p); }
    int lesendOeffnen(const QString &p) override
    {
        return gezaehlt(LesendOeffnen) ? -m_fehler : Dateisystem::lesendOeffnen(p);
    }
    int neuErzeugen(const QString &p, unsigned r) override
    {
        return gezaehlt(NeuErzeugen) ? -m_fehler : Dateisystem::neuErzeugen(p, r);
    }
    int unbenanntErzeugen(const QString &o) override
    {
        return gezaehlt(UnbenanntErzeugen) ? -m_fehler : Dateisystem::unbenanntErzeugen(o);
    }
    // A failing read leaves the buffer at z untouched.
    long long lesen(int fd, void *z, std::size_t n) override
    {
        return gezaehlt(Lesen) ? -m_fehler : Dateisystem::lesen(fd, z, n);
    }
    long long schreiben(int fd, const void *q, std::size_t n) override
    {
        // With a limit of 100, a write of 423 bytes passes on only 100, so the caller has to write
        // the other 323 in further calls, each of them counted anew.
        return gezaehlt(Schreiben) ? -m_fehler : Dateisystem::schreiben(fd, q, n < m_hoechstens ? n : m_hoechstens);
    }
    long long suchen(int fd, std::int64_t p) override
    {
        return gezaehlt(Suchen) ? -m_fehler : Dateisystem::suchen(fd, p);
    }
    // When it fails, z keeps what the caller had in it.
    int status(int fd, Eigenschaften &z) override { return gezaehlt(Status) ? -m_fehler : Dateisystem::status(fd, z); }
    int kuerzen(int fd, std::int64_t l) override { return gezaehlt(Kuerzen) ? -m_fehler : Dateisystem::kuerzen(fd, l); }
    int synchronisieren(int fd) override
    {
        return gezaehlt(Synchronisieren) ? -m_fehler : Dateisystem::synchronisieren(fd);
    }
    // Like the real close(), a failing close still releases the descriptor.
    int schliessen(int fd) override
    {
        // Decided before the real close, so that a rule which halts or kills the process does so
        // while the descriptor is still open.
        const bool fehlschlag = gezaehlt(Schliessen);
        // Runs in both cases; otherwise an injected failure would leave the descriptor open in the
        // test process, where offeneDeskriptoren() would count it.
        const int rc = Dateisystem::schliessen(fd);
        return fehlschlag ? -m_fehler : rc;
    }
    int rechteSetzen(int fd, unsigned r) override
    {
        return gezaehlt(RechteSetzen) ? -m_fehler : Dateisystem::rechteSetzen(fd, r);
    }
    int besitzerSetzen(int fd, unsigned b, unsigned g) override
    {
        return gezaehlt(BesitzerSetzen) ? -m_fehler : Dateisystem::besitzerSetzen(fd, b, g);
    }
    int attributeUebertragen(const QString &v, int n) override
    {
        return gezaehlt(AttributeUebertragen) ? -m_fehler : Dateisystem::attributeUebertragen(v, n);
    }
    int sperren(int fd, Sperre a) override { return gezaehlt(Sperren) ? -m_fehler : Dateisystem::sperren(fd, a); }
    int sperrenWarten(int fd, Sperre a, std::chrono::steady_clock::time_point bis) override
    {
        // An injected failure returns at once, without waiting until `bis`.
        return gezaehlt(SperrenWarten) ? -m_fehler : Dateisystem::sperrenWarten(fd, a, bis);
    }
    int eigenschaften(const QString &p, Eigenschaften &z, bool f) override
    {
        return gezaehlt(Eigenschaft) ? -m_fehler : Dateisystem::eigenschaften(p, z, f);
    }
    int verknuepfungLesen(const QString &p, QString &z) override
    {
        return gezaehlt(VerknuepfungLesen) ? -m_fehler : Dateisystem::verknuepfungLesen(p, z);
    }
    int umbenennen(const QString &v, const QString &n) override
    {
        // A failing rename changes nothing on disk: both names stay as they were.
        return gezaehlt(Umbenennen) ? -m_fehler : Dateisystem::umbenennen(v, n);
    }
    int ausschreibenAnstossen(int fd, std::int64_t v, std::int64_t l) override
    {
        return gezaehlt(AusschreibenAnstossen) ? -m_fehler : Dateisystem::ausschreibenAnstossen(fd, v, l);
    }
    int ausschreibenAbwarten(int fd, std::int64_t v, std::int64_t l) override
    {
        return gezaehlt(AusschreibenAbwarten) ? -m_fehler : Dateisystem::ausschreibenAbwarten(fd, v, l);
    }
    int zwischenspeicherFreigeben(int fd, std::int64_t v, std::int64_t l) override
    {
        return gezaehlt(ZwischenspeicherFreigeben) ? -m_fehler : Dateisystem::zwischenspeicherFreigeben(fd, v, l);
    }
    int umbenennenOhneErsatz(const QString &v, const QString &n) override
    {
        return gezaehlt(UmbenennenOhneErsatz) ? -m_fehler : Dateisystem::umbenennenOhneErsatz(v, n);
    }
    int verknuepfen(const QString &v, const QString &n) override
    {
        return gezaehlt(Verknuepfen) ? -m_fehler : Dateisystem::verknuepfen(v, n);
    }
    int klonen(int v, int n) override { return gezaehlt(Klonen) ? -m_fehler : Dateisystem::klonen(v, n); }
    long long bereichKopieren(int v, std::int64_t vs, int n, std::int64_t ns, std::size_t a) override
    {
        // The limit of schreibenHoechstens() does not apply here; the full length `a` is passed
        // on.
        return gezaehlt(BereichKopieren) ? -m_fehler : Dateisystem::bereichKopieren(v, vs, n, ns, a);
    }
    // Like schliessen(), a failing one still releases the descriptor.
    int loslassen(int fd) override
    {
        const bool fehlschlag = gezaehlt(Loslassen);
        const int rc = Dateisystem::loslassen(fd);
        return fehlschlag ? -m_fehler : rc;
    }
    int festhalten(int fd) override { return gezaehlt(Festhalten) ? -m_fehler : Dateisystem::festhalten(fd); }
    int verdoppeln(int fd) override { return gezaehlt(Verdoppeln) ? -m_fehler : Dateisystem::verdoppeln(fd); }
    int ordnerLesen(const QString &o, const QString &a, QStringList &n) override
    {
        return gezaehlt(OrdnerLesen) ? -m_fehler : Dateisystem::ordnerLesen(o, a, n);
    }
    int loeschen(const QString &p) override { return gezaehlt(Loeschen) ? -m_fehler : Dateisystem::loeschen(p); }
    // A file system without a trash: every move into it fails as the real one then does.
    void ohnePapierkorb() { m_ohnePapierkorb = true; }
    int inPapierkorb(const QString &p) override
    {
        // Asked first, so the attempt counts even without a trash, and an injected errno takes
        // precedence over ENOTSUP.
        if (gezaehlt(InPapierkorb))
            return -m_fehler;
        return m_ohnePapierkorb ? -ENOTSUP : Dateisystem::inPapierkorb(p);
    }
    int ordnerSynchronisieren(const QString &o) override
    {
        // A kind apart from Synchronisieren, so a test can let a file's sync succeed and its
        // folder's fail.
        return gezaehlt(OrdnerSynchronisieren) ? -m_fehler : Dateisystem::ordnerSynchronisieren(o);
    }

protected:
    // Whether this call of `op` fails, with the errno m_fehler. Called for one operation at a
    // time, also when two threads use the file system (an append writes on a thread of its own
    // while its source reads).
    virtual bool scheitert(Op op) = 0;

    // A positive errno, since the overrides negate it; 0 would read as success. Derived classes
    // set it before the failure is due.
    int m_fehler = EIO;

private:
    // Each override calls this once per call, so one call advances the derived class's count by
    // one.
    bool gezaehlt(Op op)
    {
        // Covers only the decision; the real operation runs after the release, so two threads'
        // reads and writes can overlap. The mutex is not recursive: a scheitert() that itself
        // called one of the counted operations would block forever, and one that waits holds up
        // the other threads' operations too.
        std::lock_guard<std::mutex> l(m_sperre);
        return scheitert(op);
    }

    std::mutex m_sperre;
    // The largest std::size_t, so that writes pass uncut until a test sets a limit.
    std::size_t m_hoechstens = static_cast<std::size_t>(-1);
    bool m_ohnePapierkorb = false;
};
