/*
 * Builds and takes apart list entries that carry their record key behind a block of blanks. Both
 * readers search for the separator from the end, so a name that itself contains the separator
 * comes back whole.
 */
#include "view/Listeneintrag.h"

#include "view/SchluesselFehlt.h"

namespace Listeneintrag {
namespace {

const QString &fuellung()
{
    static const QString f(qsizetype{2} * Leerblock, QLatin1Char(' '));
    return f;
}

} // namespace

QString bilden(const QString &programmName, std::uint64_t index)
{
    return programmName + fuellung() + Schluesseltrenner + QString::number(index);
}

QString namensTeil(const QString &eintrag)
{
    const qsizetype trenner = eintrag.lastIndexOf(Schluesseltrenner);
    if (trenner < 0)
        return eintrag;
    // For "ABC" with index 7 the separator is at 85, and 85 - 82 = 3 leaves "ABC".
    const qsizetype fuellungAnfang = trenner - fuellung().size();
    if (fuellungAnfang >= 0 && QStringView(eintrag).mid(fuellungAnfang, fuellung().size()) == fuellung())
        return eintrag.left(fuellungAnfang);
    return eintrag.left(trenner);
}

std::uint64_t schluessel(const QString &eintrag)
{
    const qsizetype trenner = eintrag.lastIndexOf(Schluesseltrenner);
    if (trenner < 0)
        throw SchluesselFehlt();
    const QString text = eintrag.mid(trenner + Schluesseltrenner.size());
    bool zahl = !text.isEmpty();
    // Digits only, since toLongLong alone would also take a sign or surrounding blanks; it still
    // clears `zahl` on overflow.
    for (const QChar c : text)
        zahl = zahl && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const qint64 wert = zahl ? text.toLongLong(&zahl) : 0;
    if (!zahl || wert > INT32_MAX)
        throw Fehler(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
    return static_cast<std::uint64_t>(wert);
}

} // namespace Listeneintrag
