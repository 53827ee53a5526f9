#include "platform/gdi/pixel_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace pixel_memory {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kKeptBlocks = 4;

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

// Freed large blocks waiting to serve again, most recent last.
class KeptBlocks {
public:
    void* Take(std::size_t size) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_blocks.rbegin(); it != m_blocks.rend(); ++it) {
            // A block at most twice the size asked for, so small requests leave big ones.
            const std::size_t capacity = HeaderOf(*it)->capacity;
            if (capacity >= size && capacity / 2 <= size) {
                void* block = *it;
                m_blocks.erase(std::next(it).base());
                return block;
            }
        }
        return nullptr;
    }

    // Returns the block that no longer fits in, if any.
    void* Keep(void* block) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_blocks.push_back(block);
        if (m_blocks.size() <= kKeptBlocks) {
            return nullptr;
        }
        void* oldest = m_blocks.front();
        m_blocks.erase(m_blocks.begin());
        return oldest;
    }

private:
    std::mutex m_mutex;
    std::vector<void*> m_blocks;
};

KeptBlocks& Kept() {
    static KeptBlocks* const kept = new KeptBlocks; // lives as long as the process
    return *kept;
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
        if (void* block = Kept().Take(size)) {
            return block;
        }
        return MapLarge(size);
    }
    return AllocateZeroed(size);
}

void* AllocateZeroed(std::size_t size) {
    if (size >= kHugePage) {
        if (void* block = Kept().Take(size)) {
            std::memset(block, 0, size);
            return block;
        }
        return MapLarge(size);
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
    if (void* dropped = Kept().Keep(block)) {
        Unmap(dropped);
    }
}

} // namespace pixel_memory
