// Memory for whole-picture pixel buffers, from the C heap and aligned for SIMD loads.
// Touching tens of megabytes of fresh memory page by page costs more than a conversion's
// own work, so the program keeps freed blocks in its heap (KeepFreedBlocksInHeap) and the
// next conversion's buffers reuse them.
#pragma once

#include <cstddef>
#include <memory>

namespace pixel_memory {

// size bytes, or null when there is no memory. Thread-safe.
void* Allocate(std::size_t size);
// The same, all zero.
void* AllocateZeroed(std::size_t size);
void Free(void* block);

// Called once at program start, before any thread: all threads share one heap, large
// blocks come from it rather than from mappings of their own, and freed memory stays in
// it for reuse instead of going back to the system. This holds for the image library's
// blocks too.
void KeepFreedBlocksInHeap();

// Called first thing in main: starts the program again, once, with the C library told to
// back its heap with huge pages, so that the first touch of fresh memory faults in 2 MiB
// at a time rather than 4 KiB (blocks the image library allocates included). Returns when
// that setting is already in force or the restart cannot be made.
void RestartWithHugePageHeap(char** argv);

struct Deleter {
    void operator()(unsigned char* block) const { Free(block); }
};
using Buffer = std::unique_ptr<unsigned char[], Deleter>;

inline Buffer MakeBuffer(std::size_t size) {
    return Buffer(static_cast<unsigned char*>(Allocate(size)));
}
inline Buffer MakeZeroedBuffer(std::size_t size) {
    return Buffer(static_cast<unsigned char*>(AllocateZeroed(size)));
}

} // namespace pixel_memory
