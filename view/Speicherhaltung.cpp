/*
 * Sets two glibc malloc limits from a static initialiser, which runs once even if threads call
 * together; without glibc it does nothing.
 */
#include "view/Speicherhaltung.h"

#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Speicherhaltung {

void festlegen()
{
#if defined(__GLIBC__)
    static const bool festgelegt = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 512 << 20);
        return true;
    }();
    (void)festgelegt;
#endif
}

} // namespace Speicherhaltung
