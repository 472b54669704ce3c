#pragma once

#include "store/Dateistand.h"

// What a store command tells the view about the file it wrote: whether the file stood exactly
// as the view last saw it (identity, size and modification time) when the lock was taken, and
// how it stands after the write was made durable, still under the lock. A view that saw the
// file unchanged may take the one record in itself instead of being rebuilt.
struct Schreibfolge {
    bool vorherGleich = false;
    Dateistand nachher;
};
