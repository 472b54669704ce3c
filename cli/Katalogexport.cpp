/*
 * Reads a catalogue one record at a time into a single reused record and hands each to the writer
 * of the chosen format. CSV and JSON grow as text in the buffer that the output owns, with the
 * output called after every record written, while a workbook is filled completely first. On both
 * paths the fragment's size is fetched and the catalogue closed before the output is finished.
 */
#include "cli/Katalogexport.h"

#include "cli/Ausgabe.h"
#include "cli/CsvExport.h"
#include "cli/JsonExport.h"
#include "cli/XlsxMappe.h"
#include "store/KatalogDatei.h"

namespace Katalogexport {

namespace {

// The workbook is packed only once the catalogue's lock is released.
std::size_t alsTabelle(KatalogDatei &datei, bool mitGeloeschten, Ausgabe &aus)
{
    XlsxMappe mappe;
    TSatz satz;
    const std::uint64_t saetze = datei.anzahlSaetze();
    for (std::uint64_t index = 0; index < saetze; ++index) {
        datei.naechsterLesen(satz);
        if (!satz.istGeloescht() || mitGeloeschten)
            mappe.zeile(satz, index);
    }
    const std::size_t fragment = datei.fragmentGroesse();
    datei.schliessen();
    mappe.abschliessen(aus);
    return fragment;
}

} // namespace

std::size_t exportieren(const QString &katalog, Format format, bool mitGeloeschten, Ausgabe &aus)
{
    KatalogDatei datei = KatalogDatei::oeffnen(katalog, KatalogDatei::Zugriff::Lesen);
    if (format == Format::Xlsx)
        return alsTabelle(datei, mitGeloeschten, aus);
    std::string &text = aus.puffer();
    if (format != Format::Json)
        CsvExport::kopf(text);
    else
        JsonExport::anfang(text);
    TSatz satz;
    bool erstes = true;
    const std::uint64_t saetze = datei.anzahlSaetze();
    // `index` counts the skipped records too, so it stays the position in the file: with record 1
    // marked and left out, the writers get 0 and 2.
    for (std::uint64_t index = 0; index < saetze; ++index) {
        datei.naechsterLesen(satz);
        if (satz.istGeloescht() && !mitGeloeschten)
            continue;
        if (format != Format::Json)
            CsvExport::zeile(satz, index, text, format == Format::CsvRoh);
        else
            JsonExport::objekt(satz, index, erstes, text);
        // Cleared only after a record was written, so marked records skipped at the start leave it
        // set for the first JSON object.
        erstes = false;
        aus.weiter();
    }
    const std::size_t fragment = datei.fragmentGroesse();
    datei.schliessen();
    if (format == Format::Json)
        JsonExport::ende(text);
    aus.abschliessen();
    return fragment;
}

} // namespace Katalogexport
