#include "platform/ProcessMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tessaru {

namespace {
constexpr int kMappedFromBytes = 256 * 1024;
} // namespace

void ProcessMemory::configure() {
#if defined(__GLIBC__)
    // Setting the threshold also stops glibc from moving it.
    mallopt(M_MMAP_THRESHOLD, kMappedFromBytes);
#endif
}

} // namespace tessaru
