#include "store/Verdichtung.h"

#include "store/DateiFehler.h"
#include "store/Dateisystem.h"
#include "store/KatalogDatei.h"
#include "store/Katalogerkennung.h"
#include "store/Restabtrennung.h"
#include "store/Sicherungskopie.h"
#include "store/TSatz.h"

#include <cerrno>
#include <vector>

namespace {

constexpr std::size_t BlockSaetze = 620; // about 256 KiB per write

} // namespace

Verdichtung::Verdichtung(QString katalog, TempDatei temp, const Dateistand &stand, std::uint64_t entfernt)
    : m_katalog(std::move(katalog)), m_temp(std::move(temp)), m_stand(stand), m_entfernt(entfernt)
{
}

std::optional<Verdichtung> Verdichtung::vorbereiten(const QString &katalog)
{
    KatalogDatei datei = KatalogDatei::oeffnen(katalog);
    if (datei.anzahlSaetze() < 1) {
        Katalogerkennung::sicherstellen(datei, katalog);
        datei.schliessen();
        return std::nullopt;
    }
    std::uint64_t entfernt = 0;
    std::string fragment;
    TempDatei temp = lebendeKopieren(datei, katalog, entfernt, fragment);
    const Dateistand stand = datei.stand();
    datei.schliessen();
    temp.abschliessen();
    Verdichtung v(katalog, std::move(temp), stand, entfernt);
    v.m_fragment = std::move(fragment);
    return v;
}

TempDatei Verdichtung::lebendeKopieren(KatalogDatei &datei, const QString &katalog, std::uint64_t &entfernt,
                                       std::string &fragment)
{
    TempDatei temp = TempDatei::neben(katalog);
    std::vector<char> block;
    block.reserve(BlockSaetze * SatzGroesse);
    entfernt = 0;
    // Only a catalogue is replaced: each record is looked at as it is copied, the fragment
    // after the last one at the end.
    Katalogerkennung erkennung;
    TSatz satz;
    const std::uint64_t saetze = datei.anzahlSaetze();
    for (std::uint64_t index = 0; index < saetze; ++index) {
        datei.naechsterLesen(satz);
        erkennung.saetzeAufnehmen(reinterpret_cast<const char *>(&satz), 1, index);
        if (!erkennung.katalog())
            throw Katalogerkennung::keinKatalog(katalog);
        if (satz.istGeloescht()) {
            ++entfernt;
            continue;
        }
        const char *roh = reinterpret_cast<const char *>(&satz);
        block.insert(block.end(), roh, roh + SatzGroesse);
        if (block.size() == BlockSaetze * SatzGroesse) {
            temp.schreiben(block.data(), block.size());
            block.clear();
        }
    }
    fragment = datei.fragmentLesen();
    erkennung.fragmentAufnehmen(fragment, saetze);
    if (!erkennung.katalog())
        throw Katalogerkennung::keinKatalog(katalog);
    // A torn end goes with the marked records: the new file holds whole records only.
    temp.schreiben(block.data(), block.size());
    return temp;
}

Wiederherstellung Verdichtung::ersetzen()
{
    KatalogDatei datei = KatalogDatei::oeffnen(m_katalog, KatalogDatei::Zugriff::Schreiben);
    if (datei.stand() != m_stand) {
        m_temp = lebendeKopieren(datei, m_katalog, m_entfernt, m_fragment);
        m_temp.abschliessen();
        m_stand = datei.stand();
    }
    // How the new file stands as it takes the place: the undo puts the backup back only over
    // exactly this file.
    Dateisystem &fs = Dateisystem::aktuell();
    Dateisystem::Eigenschaften neu;
    if (const int rc = fs.eigenschaften(m_temp.pfad(), neu, false); rc < 0 || !neu.stand.gleicheDatei(m_temp.kennung()))
        throw DateiFehler::ausSystemfehler(rc < 0 ? -rc : EBUSY, m_temp.pfad());
    m_temp.ersetzbarPruefen();
    // The fragment the new file leaves out is kept first: once renamed, the catalogue has none.
    if (!m_fragment.empty())
        m_fragmentSicherung = Restabtrennung::sichern(m_katalog, m_fragment);
    const Sicherungskopie::Angelegt sicherung = Sicherungskopie::anlegen(m_temp.ziel(), m_stand);
    // The rename happens while the lock is held: an instance waiting for it finds the new file
    // at the path afterwards and opens that one.
    const QString ziel = m_temp.ziel();
    m_temp.anStelleDesZiels();
    datei.schliessen();
    return Wiederherstellung(m_katalog, ziel, neu.stand, sicherung.stand);
}
