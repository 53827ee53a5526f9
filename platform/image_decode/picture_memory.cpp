#include "platform/image_decode/picture_memory.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

// glibc's own allocator, which every other block still comes from.
extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* block);
void* __libc_realloc(void* block, std::size_t size);
}

namespace image_decode::picture_memory {
namespace {

struct FileBlock {
    char* base = nullptr; // null: a free slot
    std::size_t size = 0;
    int fd = -1;
    bool taken = false; // the file outlives the block
};

// The allocator is the process's own, and so is its state: a few blocks at most, each as
// large as the picture.
constexpr int kMaxFileBlocks = 8;
std::mutex g_lock;
FileBlock g_blocks[kMaxFileBlocks];
std::atomic<std::size_t> g_smallestFileBlock{SIZE_MAX};
std::atomic<int> g_fileBlocks{0};

// Every file block starts a page; glibc's own blocks seldom do, and need no lock then.
bool MayBeFileBlock(const void* base) {
    return base != nullptr && reinterpret_cast<std::uintptr_t>(base) % 4096 == 0 &&
           g_fileBlocks.load(std::memory_order_acquire) > 0;
}

FileBlock* BlockHolding(const void* address) {
    for (FileBlock& block : g_blocks) {
        if (block.base != nullptr && address >= block.base && address < block.base + block.size) {
            return &block;
        }
    }
    return nullptr;
}

FileBlock* FreeSlot() {
    for (FileBlock& block : g_blocks) {
        if (block.base == nullptr) {
            return &block;
        }
    }
    return nullptr;
}

// A new block in a memory file of its own, or null (glibc's then serves).
void* NewFileBlock(std::size_t bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t size = (bytes + page - 1) / page * page;
    if (size < bytes) {
        return nullptr;
    }
    UniqueFd file(memfd_create("glyphcast-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!file.valid() || ftruncate(file.get(), static_cast<off_t>(size)) != 0) {
        return nullptr;
    }
    void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file.get(), 0);
    if (base == MAP_FAILED) {
        return nullptr;
    }
    std::lock_guard lock(g_lock);
    FileBlock* slot = FreeSlot();
    if (slot == nullptr) {
        munmap(base, size);
        return nullptr;
    }
    *slot = FileBlock{static_cast<char*>(base), size, file.release(), false};
    g_fileBlocks.fetch_add(1, std::memory_order_release);
    return base;
}

// The size of the file block at base, or 0 when base is none.
std::size_t FileBlockSize(const void* base) {
    if (!MayBeFileBlock(base)) {
        return 0;
    }
    std::lock_guard lock(g_lock);
    const FileBlock* block = BlockHolding(base);
    return block != nullptr && block->base == base ? block->size : 0;
}

// Frees the file block at base; false when base is none.
bool FreeFileBlock(void* base) {
    if (!MayBeFileBlock(base)) {
        return false;
    }
    FileBlock freed;
    {
        std::lock_guard lock(g_lock);
        FileBlock* block = BlockHolding(base);
        if (block == nullptr || block->base != base) {
            return false;
        }
        freed = *block;
        *block = FileBlock{};
        g_fileBlocks.fetch_sub(1, std::memory_order_relaxed);
    }
    munmap(freed.base, freed.size);
    if (!freed.taken) {
        close(freed.fd);
    }
    return true;
}

} // namespace

void UseMemoryFilesFrom(std::size_t bytes) {
    g_smallestFileBlock.store(bytes, std::memory_order_relaxed);
}

RowsInMemory TakeFileHolding(const void* address) {
    std::lock_guard lock(g_lock);
    FileBlock* block = BlockHolding(address);
    if (block == nullptr || block->taken) {
        return {};
    }
    block->taken = true;
    return {UniqueFd(block->fd),
            static_cast<std::uint64_t>(static_cast<const char*>(address) - block->base)};
}

} // namespace image_decode::picture_memory

// glibc lets a program replace malloc; these four are all that can hand a file block out
// or take one back. calloc and the aligned allocations stay glibc's, and free passes their
// blocks on to it. No library of the helper's asks malloc_usable_size, which would read
// glibc's bookkeeping in front of a file block.
extern "C" {

void* malloc(std::size_t size) {
    using namespace image_decode::picture_memory;
    if (size >= g_smallestFileBlock.load(std::memory_order_relaxed)) {
        if (void* block = NewFileBlock(size)) {
            return block;
        }
    }
    return __libc_malloc(size);
}

void free(void* block) {
    if (!image_decode::picture_memory::FreeFileBlock(block)) {
        __libc_free(block);
    }
}

void* realloc(void* block, std::size_t size) {
    const std::size_t old = image_decode::picture_memory::FileBlockSize(block);
    if (old == 0) {
        return __libc_realloc(block, size);
    }
    if (size == 0) {
        free(block);
        return nullptr;
    }
    void* moved = malloc(size);
    if (moved != nullptr) {
        std::memcpy(moved, block, std::min(old, size));
        free(block);
    }
    return moved;
}

void* reallocarray(void* block, std::size_t count, std::size_t size) {
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, bytes);
}

} // extern "C"
