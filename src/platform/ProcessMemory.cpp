/*
 * Wraps glibc's malloc settings and sysconf; where the platform lacks them, the calls do nothing
 * or return 0.
 */
#include "platform/ProcessMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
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

void ProcessMemory::releaseFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

int64_t ProcessMemory::physicalBytes() {
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGESIZE)
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 for an unknown value. The page count is widened first, as the product can
    // exceed a 32-bit long.
    if (pages > 0 && pageSize > 0)
        return static_cast<int64_t>(pages) * pageSize;
#endif
    return 0;
}

} // namespace tessaru
