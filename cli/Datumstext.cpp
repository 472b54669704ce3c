#include "cli/Datumstext.h"

#include <QDate>

namespace Datumstext {
namespace {

bool ziffern(std::string_view text, std::size_t von, std::size_t anzahl, int &wert)
{
    wert = 0;
    for (std::size_t i = von; i < von + anzahl; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        wert = wert * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

// Checked by hand rather than by QDate::fromString: an import checks a million of them.
bool gueltig(std::string_view text)
{
    int tag = 0, monat = 0, jahr = 0;
    return text.size() == 10 && text[2] == '.' && text[5] == '.' && ziffern(text, 0, 2, tag)
           && ziffern(text, 3, 2, monat) && ziffern(text, 6, 4, jahr) && QDate(jahr, monat, tag).isValid();
}

} // namespace Datumstext
