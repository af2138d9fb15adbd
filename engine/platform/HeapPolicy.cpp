// HeapPolicy: a fixed mmap threshold on glibc.
#include "engine/platform/HeapPolicy.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void HeapPolicy::returnLargeBlocks() {
#if defined(__GLIBC__)
    constexpr int kLargeBlock = 128 * 1024; // glibc's own starting bound, kept from now on
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
}

} // namespace engine
