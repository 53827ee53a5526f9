#include "platform/gdi/pixel_memory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pixel_memory {
namespace {

// Blocks start this many bytes into their heap allocation, on a 64-byte boundary; the
// allocation's own address is stored just before the block.
constexpr std::size_t kAlignment = 64;

// The C library's setting that backs the heap with huge pages, read when a process starts.
constexpr char kTunables[] = "GLIBC_TUNABLES";
constexpr char kHugePageHeap[] = "glibc.malloc.hugetlb";

// Freed memory above this stays in the heap.
constexpr int kKeptHeapBytes = 512 << 20;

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

void KeepFreedBlocksInHeap() {
    // One heap for every thread: the conversion's worker allocates and frees the same
    // large blocks as the user-interface thread, and a heap of its own would map them
    // afresh on each run.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes);
}

void RestartWithHugePageHeap(char** argv) {
    const char* current = std::getenv(kTunables);
    if (current != nullptr && std::strstr(current, kHugePageHeap) != nullptr) {
        return;
    }
    const std::string earlier = current != nullptr ? current : "";
    const std::string tunables =
        (earlier.empty() ? "" : earlier + ":") + std::string(kHugePageHeap) + "=1";
    if (setenv(kTunables, tunables.c_str(), 1) != 0) {
        return;
    }
    execv("/proc/self/exe", argv);
    // Still here: carry on as started.
    if (current != nullptr) {
        setenv(kTunables, earlier.c_str(), 1);
    } else {
        unsetenv(kTunables);
    }
}

} // namespace pixel_memory
