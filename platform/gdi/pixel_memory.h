// Memory for whole-picture pixel buffers, from the C heap and aligned for SIMD loads;
// large blocks ask the system for huge pages.
#pragma once

#include <cstddef>
#include <memory>

namespace pixel_memory {

// size bytes, or null when there is no memory. Thread-safe.
void* Allocate(std::size_t size);
// The same, all zero.
void* AllocateZeroed(std::size_t size);
void Free(void* block);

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
