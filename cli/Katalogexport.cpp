#include "cli/Katalogexport.h"

#include "cli/Ausgabe.h"
#include "cli/CsvExport.h"
#include "cli/JsonExport.h"
#include "cli/XlsxMappe.h"
#include "store/KatalogDatei.h"

namespace Katalogexport {

namespace {

// The workbook is packed only once the catalogue's lock is released.
void alsTabelle(KatalogDatei &datei, bool mitGeloeschten, Ausgabe &aus)
{
    XlsxMappe mappe;
    TSatz satz;
    for (std::uint64_t index = 0; !datei.amEnde(); ++index) {
        datei.naechsterLesen(satz);
        if (!satz.istGeloescht() || mitGeloeschten)
            mappe.zeile(satz, index);
    }
    datei.schliessen();
    mappe.abschliessen(aus);
}

} // namespace

void exportieren(const QString &katalog, Format format, bool mitGeloeschten, Ausgabe &aus)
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
    for (std::uint64_t index = 0; !datei.amEnde(); ++index) {
        datei.naechsterLesen(satz);
        if (satz.istGeloescht() && !mitGeloeschten)
            continue;
        if (format != Format::Json)
            CsvExport::zeile(satz, index, text, format == Format::CsvRoh);
        else
            JsonExport::objekt(satz, index, erstes, text);
        erstes = false;
        aus.weiter();
    }
    datei.schliessen();
    if (format == Format::Json)
        JsonExport::ende(text);
    aus.abschliessen();
}

} // namespace Katalogexport
