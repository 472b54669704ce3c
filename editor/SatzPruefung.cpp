/*
 * Tests name, category and description length in a fixed order and returns at the first failure,
 * so a record with several faults reports one at a time.
 */
#include "editor/SatzPruefung.h"

#include "store/TSatz.h"
#include "view/Listeneintrag.h"

namespace SatzPruefung {

std::optional<Befund> fehler(const QString &kategorie, const QString &programmName, std::size_t beschreibungLaenge)
{
    if (programmName.isEmpty())
        return Befund{QStringLiteral(" Programmname fehlt!"), Feld::ProgrammName};
    // A record stored with this category would count as deleted.
    if (kategorie == QLatin1String(TSatz::Loeschmarke.data(), TSatz::Loeschmarke.size()))
        return Befund{QStringLiteral(" Kategorie mit ~L~!"), Feld::Kategorie};
    if (programmName.contains(Listeneintrag::Schluesseltrenner))
        return Befund{QStringLiteral(" ProgrammName ~~~!"), Feld::ProgrammName};
    // A length equal to the capacity still passes.
    if (beschreibungLaenge > decltype(TSatz::Beschreibung)::Kapazitaet)
        return Befund{QStringLiteral(" Beschreibung zu lang!"), Feld::Beschreibung};
    return std::nullopt;
}

} // namespace SatzPruefung
