#pragma once

#include <QFont>

// The font of both windows: the classic "MS Sans Serif" of size 8, or where it is missing a
// plain sans-serif of the same metrics.
QFont fensterSchrift();
