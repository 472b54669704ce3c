#include "store/KatalogPflege.h"

#include "store/DateiFehler.h"
#include "store/Dateibefehle.h"
#include "store/Dateisperre.h"
#include "store/Dateisystem.h"
#include "store/KatalogDatei.h"
#include "store/Katalogerkennung.h"
#include "store/Sicherungskopie.h"
#include "store/TempDatei.h"

#include <QFileInfo>

#include <cerrno>
#include <exception>
#include <optional>
#include <vector>

namespace KatalogPflege {
namespace {

constexpr std::size_t BlockGroesse = std::size_t{256} * 1024;

// The source stays open, under its shared lock, only while it is copied.
class Quelle {
public:
    explicit Quelle(const QString &pfad) : m_pfad(pfad), m_fd(Dateisystem::aktuell().lesendOeffnen(pfad))
    {
        if (m_fd < 0)
            throw DateiFehler::ausSystemfehler(-m_fd, pfad);
        try {
            Dateisperre::nehmen(m_fd, Dateisystem::Sperre::Lesen, pfad);
            // A link another user planted in /tmp is not read through.
            Dateisystem::Eigenschaften offen, amPfad;
            if (const int rc = Dateisystem::aktuell().status(m_fd, offen); rc < 0)
                throw DateiFehler::ausSystemfehler(-rc, pfad);
            if (const int rc = Dateisystem::aktuell().geschuetztFolgen(pfad, amPfad); rc < 0)
                throw DateiFehler::ausSystemfehler(-rc, pfad);
            if (!amPfad.gleicheDatei(offen))
                throw DateiFehler::ausSystemfehler(EBUSY, pfad);
        } catch (...) {
            Dateisystem::aktuell().schliessen(m_fd);
            throw;
        }
    }
    Quelle(const Quelle &) = delete;
    Quelle &operator=(const Quelle &) = delete;
    ~Quelle()
    {
        if (m_fd >= 0)
            Dateisystem::aktuell().schliessen(m_fd);
    }

    // Reads the next block; 0 at the end of the file.
    std::size_t lesen(std::vector<char> &block)
    {
        const long long n = Dateisystem::aktuell().lesen(m_fd, block.data(), block.size());
        if (n < 0)
            throw DateiFehler::ausSystemfehler(static_cast<int>(-n), m_pfad);
        return static_cast<std::size_t>(n);
    }

    void schliessen()
    {
        const int fd = m_fd;
        m_fd = -1;
        if (const int rc = Dateisystem::aktuell().schliessen(fd); rc < 0)
            throw DateiFehler::ausSystemfehler(-rc, m_pfad);
    }

private:
    QString m_pfad;
    int m_fd;
};

// A copy needs a regular source and a target that is either missing or another regular file;
// comparing the files themselves catches every other spelling, link or hard link of the source.
bool zielErlaubt(const QString &quelle, const QString &ziel)
{
    Dateisystem &fs = Dateisystem::aktuell();
    Dateisystem::Eigenschaften q, z;
    if (fs.eigenschaften(quelle, q, true) < 0 || !q.normaleDatei())
        return false;
    const int rc = fs.eigenschaften(ziel, z, true);
    if (rc == -ENOENT)
        return true;
    return rc == 0 && z.normaleDatei() && !z.gleicheDatei(q);
}

void kopierenOderWerfen(const QString &quelle, const QString &ziel)
{
    Quelle ein(quelle);
    TempDatei aus = TempDatei::neben(ziel);
    std::vector<char> block(BlockGroesse);
    while (const std::size_t n = ein.lesen(block))
        aus.schreiben(block.data(), n);
    ein.schliessen();
    aus.abschliessen();
    // An instance that has the target open as its catalogue writes before the rename or,
    // having waited, into the new file.
    // The lock's file carries no change of this command: it is closed without a word.
    std::optional<KatalogDatei> bisher;
    if (Dateibefehle::existiert(aus.ziel())) {
        bisher.emplace(KatalogDatei::oeffnen(aus.ziel(), KatalogDatei::Zugriff::Schreiben));
        // What stands there is replaced only when it is a catalogue itself, and only once it
        // stands beside the copy as its backup.
        Katalogerkennung::sicherstellen(*bisher, ziel);
        aus.ersetzbarPruefen();
        Sicherungskopie::anlegen(aus.ziel(), bisher->stand());
    }
    aus.anStelleDesZiels();
}

} // namespace

bool kopieren(const QString &quelle, const QString &ziel)
{
    try {
        if (!zielErlaubt(quelle, ziel))
            return false;
        kopierenOderWerfen(quelle, ziel);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool loeschen(const QString &pfad)
{
    try {
        Dateisystem &fs = Dateisystem::aktuell();
        // Opening refuses what is no catalogue or is read-only; the lock lets a writer of
        // another instance finish first.
        {
            const KatalogDatei datei = KatalogDatei::oeffnen(pfad, KatalogDatei::Zugriff::Schreiben);
            if (fs.loeschen(pfad) < 0)
                return false;
        } // closed without a word: the delete stands
        // The file is gone for every reader already; durability is best effort.
        fs.ordnerSynchronisieren(QFileInfo(pfad).absolutePath());
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

Papierkorbergebnis inPapierkorb(const QString &pfad)
{
    Dateisystem &fs = Dateisystem::aktuell();
    try {
        // As loeschen(): the move happens under the exclusive lock, on the file the path led to
        // when it was locked.
        KatalogDatei datei = KatalogDatei::oeffnen(pfad, KatalogDatei::Zugriff::Schreiben);
        if (fs.inPapierkorb(pfad) < 0) {
            // The file stays: any failure until the lock is let go is told as it is.
            datei.schliessen();
            return Papierkorbergebnis::KeinPapierkorb;
        }
    } catch (const std::exception &) {
        return Papierkorbergebnis::Gescheitert;
    }
    fs.ordnerSynchronisieren(QFileInfo(pfad).absolutePath());
    return Papierkorbergebnis::Verschoben;
}

std::optional<bool> zielBelegt(const QString &pfad)
{
    Dateisystem::Eigenschaften e;
    const int rc = Dateisystem::aktuell().eigenschaften(pfad, e, false);
    if (rc == -ENOENT || rc == -ENOTDIR)
        return false;
    if (rc < 0)
        return std::nullopt;
    return true;
}

} // namespace KatalogPflege
