#include "platform/core/FreeMemory.h"

// Any C library header names the library: before one, __GLIBC__ is not defined yet.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plat {

void FreeMemory::giveBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace plat
