#pragma once

#include <string_view>

// The date of a record as the editor stamps it: "dd.mm.yyyy", a day of the calendar.
namespace Datumstext {

bool gueltig(std::string_view text);

} // namespace Datumstext
