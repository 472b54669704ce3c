#pragma once

// How the process's allocator treats the memory a view rebuild frees.
namespace Speicherhaltung {

// Keeps freed memory for the next rebuild instead of handing it back to the system at once:
// on a large catalogue, the system faulting fresh pages in again costs about as much as the
// rebuild itself. Blocks up to 32 MiB come from the heap, and the heap keeps up to 512 MiB of
// free memory. Takes effect once; later calls do nothing.
void festlegen();

} // namespace Speicherhaltung
