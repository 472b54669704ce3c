#include "editor/SatzPruefung.h"

#include "store/TSatz.h"
#include "view/Listeneintrag.h"

namespace SatzPruefung {

std::optional<QString> fehler(const QString &kategorie, const QString &programmName)
{
    if (programmName.isEmpty())
        return QStringLiteral(" Programmname fehlt!");
    if (kategorie == QLatin1String(TSatz::Loeschmarke.data(), TSatz::Loeschmarke.size()))
        return QStringLiteral(" Kategorie mit ~L~!");
    if (programmName.contains(Listeneintrag::Schluesseltrenner))
        return QStringLiteral(" ProgrammName ~~~!");
    return std::nullopt;
}

} // namespace SatzPruefung
