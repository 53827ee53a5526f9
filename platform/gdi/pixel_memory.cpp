#include "platform/gdi/pixel_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pixel_memory {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Large blocks are mappings of their own; a header before the block remembers where the
// mapping starts and how long it is.
struct Header {
    void* mapping;
    std::size_t length;
    std::size_t magic;
};
constexpr std::size_t kMappedMagic = 0x9C1A5D0Bu;
constexpr std::size_t kHeaderRoom = 64; // keeps the block's alignment for SIMD loads

void* MapLarge(std::size_t size) {
    // Room for the header, then alignment of the block to a huge page.
    const std::size_t length = size + kHeaderRoom + kHugePage;
    void* mapping =
        mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapping) + kHeaderRoom;
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    auto* header = reinterpret_cast<Header*>(aligned - kHeaderRoom);
    *header = {mapping, length, kMappedMagic};
    return reinterpret_cast<void*>(aligned);
}

} // namespace

void* AllocateZeroed(std::size_t size) {
    if (size >= kHugePage) {
        return MapLarge(size);
    }
    // Small blocks carry a header too, so Free tells both kinds apart.
    auto* header = static_cast<Header*>(std::calloc(1, size + kHeaderRoom));
    if (header == nullptr) {
        return nullptr;
    }
    *header = {header, 0, 0};
    return reinterpret_cast<unsigned char*>(header) + kHeaderRoom;
}

void Free(void* block) {
    if (block == nullptr) {
        return;
    }
    auto* header = reinterpret_cast<Header*>(static_cast<unsigned char*>(block) - kHeaderRoom);
    if (header->magic == kMappedMagic) {
        munmap(header->mapping, header->length);
    } else {
        std::free(header->mapping);
    }
}

} // namespace pixel_memory
