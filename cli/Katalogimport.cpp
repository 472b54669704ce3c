#include "cli/Katalogimport.h"

#include "cli/CsvImport.h"
#include "cli/Quelltext.h"
#include "store/Ergaenzung.h"
#include "store/Fehler.h"

#include <optional>

Katalogimport::Ergebnis Katalogimport::importieren(const QString &katalog, const QString &quelle, const QDate &heute)
{
    const auto nichtsAngehaengt = [&](const Fehler &f) {
        return Fehler(QStringLiteral("%1, %2 Nichts angehängt").arg(quelle, mitSchlusspunkt(f.text())));
    };
    std::optional<CsvImport> import;
    try {
        import.emplace(Quelltext::datei(quelle), heute);
    } catch (const Quelltext::Lesefehler &) {
        throw;
    } catch (const Fehler &f) {
        throw nichtsAngehaengt(f);
    }
    // A refused row is told apart from a failure of the catalogue, which the source's own
    // read failures (Lesefehler) count as, too.
    std::optional<Fehler> abgewiesen;
    const auto quelleLesen = [&](TSatz *ziel, std::size_t platz) {
        try {
            return import->lesen(ziel, platz);
        } catch (const Quelltext::Lesefehler &) {
            throw;
        } catch (const Fehler &f) {
            abgewiesen = f;
            throw;
        }
    };
    try {
        for (;;) {
            try {
                const Ergaenzung::Ergebnis e = Ergaenzung::anhaengen(katalog, quelleLesen);
                return {e.angehaengt, e.sicherung, e.fragment};
            } catch (const Satzbau::KeinUtf8 &) {
                // Nothing was written; the text is read again from its start.
                import->alsWindows1252();
            }
        }
    } catch (const Fehler &) {
        if (abgewiesen)
            throw nichtsAngehaengt(*abgewiesen);
        throw;
    }
}
