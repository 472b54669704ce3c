#include "cli/Formelschutz.h"

namespace Formelschutz {
namespace {

bool formelAnfang(char c)
{
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// Whether the field holds at least `mindestens` apostrophes and then a formula's first character.
bool nachApostrophen(std::string_view feld, std::size_t mindestens)
{
    const std::size_t i = feld.find_first_not_of('\'');
    return i != std::string_view::npos && i >= mindestens && formelAnfang(feld[i]);
}

} // namespace

bool schuetzen(std::string_view feld)
{
    return !feld.empty() && (formelAnfang(feld[0]) || (feld[0] == '\'' && nachApostrophen(feld, 1)));
}

std::string_view entfernen(std::string_view feld)
{
    return !feld.empty() && feld[0] == '\'' && nachApostrophen(feld, 1) ? feld.substr(1) : feld;
}

} // namespace Formelschutz
