#include "platform/gdi/pixel_memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pixel_memory {
namespace {

// Blocks start this many bytes into their heap allocation, on a 64-byte boundary; the
// allocation's own address is stored just before the block.
constexpr std::size_t kAlignment = 64;

void*& OwnerSlot(void* block) {
    return *reinterpret_cast<void**>(static_cast<unsigned char*>(block) - sizeof(void*));
}

} // namespace

void* Allocate(std::size_t size) {
    if (size > static_cast<std::size_t>(-1) - 2 * kAlignment) {
        return nullptr;
    }
    void* owner = std::malloc(size + kAlignment);
    if (owner == nullptr) {
        return nullptr;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(owner) + kAlignment;
    void* block = reinterpret_cast<void*>(address - address % kAlignment);
    OwnerSlot(block) = owner;
    return block;
}

void* AllocateZeroed(std::size_t size) {
    void* block = Allocate(size);
    if (block != nullptr) {
        std::memset(block, 0, size);
    }
    return block;
}

void Free(void* block) {
    if (block != nullptr) {
        std::free(OwnerSlot(block));
    }
}

} // namespace pixel_memory
