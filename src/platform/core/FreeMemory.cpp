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

void FreeMemory::returnPromptly() {
#if defined(__GLIBC__)
    // The GNU allocator raises its trim threshold to twice the largest block it has given back
    // to the system (up to 64 MB), and giveBack's trim only shortens the main thread's pool:
    // once a decoded picture was freed, the free tops of the decoders' and the GL driver's
    // worker pools (3-6 MB each, about 35 MB in all) stayed resident for good. A fixed
    // threshold keeps them shrinking. 2 MB rather than the usual 128 KB: the main pool's top
    // would otherwise shrink and grow again within every frame (thousands of system calls and
    // page faults a second). Setting it also fixes the size from which blocks are mapped on
    // their own at its default (128 KB), so large pictures go back as soon as they are freed.
    mallopt(M_TRIM_THRESHOLD, 2 * 1024 * 1024);
#endif
}

} // namespace plat
