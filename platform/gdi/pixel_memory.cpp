#include "platform/gdi/pixel_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace pixel_memory {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Every block has a header just before it. Large blocks are mappings of their own; the
// header remembers the mapping and how many bytes the block may hold.
struct Header {
    void* mapping;
    std::size_t length;
    std::size_t capacity;
    std::size_t magic;
};
constexpr std::size_t kMappedMagic = 0x9C1A5D0Bu;
constexpr std::size_t kHeaderRoom = 64; // keeps blocks aligned for SIMD loads

Header* HeaderOf(void* block) {
    return reinterpret_cast<Header*>(static_cast<unsigned char*>(block) - kHeaderRoom);
}

void* MapLarge(std::size_t size) {
    const std::size_t length = size + kHeaderRoom + kHugePage;
    void* mapping =
        mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapping) + kHeaderRoom;
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    const std::size_t capacity = reinterpret_cast<std::uintptr_t>(mapping) + length - aligned;
    madvise(reinterpret_cast<void*>(aligned), capacity, MADV_HUGEPAGE);
    auto* block = reinterpret_cast<void*>(aligned);
    *HeaderOf(block) = {mapping, length, capacity, kMappedMagic};
    return block;
}

void Unmap(void* block) {
    const Header header = *HeaderOf(block);
    munmap(header.mapping, header.length);
}

} // namespace

void* Allocate(std::size_t size) {
    if (size >= kHugePage) {
        return MapLarge(size);
    }
    return AllocateZeroed(size);
}

void* AllocateZeroed(std::size_t size) {
    if (size >= kHugePage) {
        return MapLarge(size); // fresh mappings are zero
    }
    auto* header = static_cast<Header*>(std::calloc(1, size + kHeaderRoom));
    if (header == nullptr) {
        return nullptr;
    }
    *header = {header, 0, size, 0};
    return reinterpret_cast<unsigned char*>(header) + kHeaderRoom;
}

void Free(void* block) {
    if (block == nullptr) {
        return;
    }
    Header* header = HeaderOf(block);
    if (header->magic != kMappedMagic) {
        std::free(header->mapping);
        return;
    }
    Unmap(block);
}

} // namespace pixel_memory
