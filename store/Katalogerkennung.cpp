/*
 * Judges a file by its length bytes alone; the text behind them is not looked at. The check of an
 * open file feeds blocks of whole records, then the trailing fragment, through one test of a
 * single record. The first failing field is stored in m_feld, and from then on the object takes
 * nothing more, so the verdict stays the earliest place as long as bytes arrive in file order.
 */
#include "store/Katalogerkennung.h"

#include "store/KatalogDatei.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>

namespace {

struct Feld {
    std::size_t stelle; // of the length byte
    std::size_t kapazitaet;
    const char *name;
};

// Entries must stand by ascending offset, because the search stops at the first one beyond the
// given length. Their index is the field number that feldname() turns back into a name.
constexpr std::array<Feld, 8> Felder = {{
    {offsetof(TSatz, Kategorie), decltype(TSatz::Kategorie)::Kapazitaet, "Kategorie"},
    {offsetof(TSatz, ProgrammName), decltype(TSatz::ProgrammName)::Kapazitaet, "ProgrammName"},
    {offsetof(TSatz, Beschreibung), decltype(TSatz::Beschreibung)::Kapazitaet, "Beschreibung"},
    {offsetof(TSatz, Betriebssystem), decltype(TSatz::Betriebssystem)::Kapazitaet, "Betriebssystem"},
    {offsetof(TSatz, Version), decltype(TSatz::Version)::Kapazitaet, "Version"},
    {offsetof(TSatz, Quelle), decltype(TSatz::Quelle)::Kapazitaet, "Quelle"},
    {offsetof(TSatz, Preis), decltype(TSatz::Preis)::Kapazitaet, "Preis"},
    {offsetof(TSatz, Datum), decltype(TSatz::Datum)::Kapazitaet, "Datum"},
}};

constexpr std::size_t BlockSaetze = 620; // about 256 KiB per read

} // namespace

int Katalogerkennung::fehlerhaftesFeld(const char *satz, std::size_t laenge)
{
    for (std::size_t f = 0; f < Felder.size(); ++f) {
        if (Felder[f].stelle >= laenge)
            break;
        // Without the cast, a byte of 200 would be -56 where char is signed and pass as within
        // capacity.
        if (static_cast<unsigned char>(satz[Felder[f].stelle]) > Felder[f].kapazitaet)
            return static_cast<int>(f);
    }
    return KeinFeld;
}

QString Katalogerkennung::feldname(int feld)
{
    return feld >= 0 && feld < int(Felder.size()) ? QString::fromLatin1(Felder[std::size_t(feld)].name) : QString();
}

void Katalogerkennung::saetzeAufnehmen(const char *bytes, std::size_t anzahl, std::uint64_t erster)
{
    if (!katalog())
        return;
    for (std::size_t i = 0; i < anzahl; ++i) {
        if (const int f = fehlerhaftesFeld(bytes + i * SatzGroesse); f >= 0) {
            m_feld = f;
            m_satz = erster + i;
            return;
        }
    }
}

void Katalogerkennung::fragmentAufnehmen(std::string_view bytes, std::uint64_t index)
{
    if (!katalog() || bytes.empty())
        return;
    if (const int f = fehlerhaftesFeld(bytes.data(), std::min(bytes.size(), SatzGroesse)); f >= 0) {
        m_feld = f;
        m_satz = index;
        m_imFragment = true;
        m_fragmentBytes = bytes.size();
    }
}

// The later check's record number is taken over unchanged, so it must already count from the start
// of the file.
void Katalogerkennung::anschliessen(const Katalogerkennung &spaeter)
{
    if (katalog())
        *this = spaeter;
}

QString Katalogerkennung::stelle() const
{
    if (katalog())
        return QString();
    if (m_imFragment)
        return QStringLiteral("Rest von %1 Bytes nach dem letzten ganzen Satz, Längenbyte von %2")
            .arg(m_fragmentBytes)
            .arg(feldname(m_feld));
    return QStringLiteral("Satz %1, Längenbyte von %2").arg(m_satz).arg(feldname(m_feld));
}

Katalogerkennung Katalogerkennung::pruefen(KatalogDatei &datei)
{
    Katalogerkennung e;
    const std::uint64_t saetze = datei.anzahlSaetze();
    datei.positionieren(0);
    if (saetze > 0) {
        const auto block = std::make_unique<char[]>(BlockSaetze * SatzGroesse);
        for (std::uint64_t index = 0; index < saetze && e.katalog();) {
            // With 1000 records, full reads take 620 and then 380.
            const std::size_t n = datei.saetzeLesen(
                block.get(), static_cast<std::size_t>(std::min<std::uint64_t>(BlockSaetze, saetze - index)));
            // Without progress the index would stand still and the loop never end.
            if (n == 0)
                break;
            e.saetzeAufnehmen(block.get(), n, index);
            index += n;
        }
    }
    // After five whole records, 0 to 4, the fragment counts as record 5. An empty file has neither
    // records nor fragment and passes.
    if (e.katalog())
        e.fragmentAufnehmen(datei.fragmentLesen(), saetze);
    return e;
}

// The path serves only the message; what is checked is the open file.
void Katalogerkennung::sicherstellen(KatalogDatei &datei, const QString &pfad)
{
    if (!pruefen(datei).katalog())
        throw keinKatalog(pfad);
}

Fehler Katalogerkennung::keinKatalog(const QString &pfad)
{
    return Fehler(QStringLiteral("Die Datei %1 ist kein Talmiro-Katalog.").arg(pfad));
}
