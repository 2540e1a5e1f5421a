#pragma once

#include <cstdint>

namespace tessaru {

// Allocator settings for the whole process, made once at start-up before the first image.
class ProcessMemory {
public:
    ProcessMemory() = delete;

    // Buffers from 256 KiB on (layers, pictures, text images) are mapped on their own, so that
    // freeing one gives its memory back at once. Left alone, glibc raises that limit to the size
    // of the first such buffer freed and serves later ones from a heap that keeps what it once
    // held: a few dialogs later, the process holds the memory of all of them. Elsewhere: nothing.
    static void configure();
    // Gives the free memory of the heaps back to the system (glibc keeps what it once held, in
    // every thread's heap): after a screen and its images are let go. Elsewhere: nothing.
    static void releaseFreeMemory();
    // The machine's physical memory in bytes, or 0 when the system does not tell.
    [[nodiscard]] static int64_t physicalBytes();
};

} // namespace tessaru
