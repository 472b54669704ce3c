// Arbitrary bytes as a catalogue file: the view rebuild under "Alles", under a category and with
// a full-text search, the list and tree models over its result, and the record display for every
// list entry, the entry of every program in the tree and one index taken from the input, each record decoded
// into the editor's fields. Fehler is the expected failure of a damaged file; anything else that
// escapes, and every report of the sanitizers, is a finding.

#include "editor/Editorfelder.h"
#include "store/Fehler.h"
#include "store/KatalogDatei.h"
#include "store/TSatz.h"
#include "store/Zeichensatz.h"
#include "view/AnsichtsAufbau.h"
#include "view/KategorieBaumModell.h"
#include "view/Listeneintrag.h"
#include "view/ProgrammListeModell.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

int speicherDatei = -1;
QString katalogPfad;

// A file in memory, reached through its /proc path like any catalogue on disk.
void katalogSetzen(const std::uint8_t *daten, std::size_t groesse)
{
    if (::ftruncate(speicherDatei, 0) != 0
        || ::pwrite(speicherDatei, daten, groesse, 0) != static_cast<ssize_t>(groesse))
        std::abort();
}

// What the main window does when an entry is selected: read one record and fill the editor.
void satzZeigen(std::uint64_t index)
{
    try {
        KatalogDatei datei = KatalogDatei::oeffnen(katalogPfad);
        TSatz satz;
        datei.positionieren(index);
        datei.naechsterLesen(satz);
        datei.schliessen();
        const Editorfelder felder = Editorfelder::aus(satz);
        if (felder.ProgrammName.size() > 30 || felder.Kategorie.size() > 30 || felder.Datum.size() > 10)
            std::abort(); // a text longer than its field
    } catch (const Fehler &) {
    }
}

void eintragZeigen(const QString &eintrag)
{
    try {
        satzZeigen(Listeneintrag::schluessel(eintrag));
    } catch (const Fehler &) {
    }
}

void modelleDurchgehen(const std::shared_ptr<const Ansicht> &ansicht)
{
    ProgrammListeModell liste;
    liste.setzen(ansicht);
    for (int z = 0; z < liste.rowCount(); ++z) {
        const QModelIndex i = liste.index(z, 0);
        (void)liste.data(i, Qt::DisplayRole);
        eintragZeigen(liste.data(i, ProgrammListeModell::EintragRolle).toString());
    }

    // A program chosen in the tree leads to its own record's entry; a category to none.
    KategorieBaumModell baum;
    baum.setzen(ansicht);
    for (int k = 0; k < baum.rowCount(); ++k) {
        const QModelIndex kategorie = baum.index(k, 0);
        (void)baum.data(kategorie, Qt::DisplayRole);
        if (baum.data(kategorie, KategorieBaumModell::SatzRolle).isValid())
            std::abort();
        for (int p = 0; p < baum.rowCount(kategorie); ++p) {
            const QModelIndex programm = baum.index(p, 0, kategorie);
            if (baum.parent(programm) != kategorie)
                std::abort();
            (void)baum.data(programm, Qt::DisplayRole);
            const long long zeile = ansicht->zeileVonSatz(baum.data(programm, KategorieBaumModell::SatzRolle).toUInt());
            if (zeile >= 0)
                eintragZeigen(ansicht->eintrag(static_cast<std::size_t>(zeile)));
        }
    }
    (void)ansicht->auswahlTexte();
    if (ansicht->anzahlKnoten() < ansicht->baum.size())
        std::abort();
}

// A torn end is no failure: the view holds the whole records and the fragment's bytes.
void aufbauen(const QString &auswahl, bool suche, std::size_t groesse)
{
    AnsichtsAufbau aufbau(auswahl, suche);
    aufbau.ausDatei(katalogPfad);
    if (aufbau.ergebnis()->fragment.size() != groesse % SatzGroesse)
        std::abort();
    modelleDurchgehen(aufbau.ergebnis());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    speicherDatei = ::memfd_create("katalog", MFD_CLOEXEC);
    if (speicherDatei < 0)
        std::abort();
    katalogPfad = QStringLiteral("/proc/self/fd/%1").arg(speicherDatei);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse)
{
    katalogSetzen(daten, groesse);

    // The filter and the search text come from the input, so that the fuzzer steers them too:
    // the category of the first record, and the last bytes of the file.
    TSatz erster{};
    if (groesse > 0)
        std::memcpy(&erster, daten, groesse < sizeof erster ? groesse : sizeof erster);
    const std::size_t suchLaenge = groesse < 3 ? groesse : 3;
    const QString suchText = Zeichensatz::dekodieren(
        std::string_view(reinterpret_cast<const char *>(daten) + groesse - suchLaenge, suchLaenge));

    aufbauen(Ansicht::Alles, false, groesse);
    aufbauen(erster.Kategorie.text(), false, groesse);
    aufbauen(suchText, true, groesse);

    // An index from the input, within the file or just past its end.
    const std::uint64_t saetze = groesse / SatzGroesse;
    const std::uint64_t roh = groesse >= 2 ? daten[0] | (std::uint64_t(daten[1]) << 8) : 0;
    satzZeigen(roh % (saetze + 2));
    return 0;
}
