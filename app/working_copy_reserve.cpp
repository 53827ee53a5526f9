/*
 * Keeps one set of working copies across conversions and, after Prepare makes new ones, touches
 * their pages on a background thread. Every public method calls Stop first, so that thread never
 * races a change to m_copies, whose raw buffers it writes through.
 */
#include "app/working_copy_reserve.h"

#include <cstddef>

namespace {

constexpr std::size_t kPageBytes = 4096;
constexpr std::size_t kBytesBetweenLooks = std::size_t{1} << 20;

// Writes one byte of every page, so the system backs the block before it is needed.
void TouchPages(unsigned char* block, std::size_t size, const std::atomic<bool>& stop,
                const CWorkingCopyReserve::LookHook& onLook) {
    for (std::size_t offset = 0; offset < size; offset += kPageBytes) {
        // Offsets step by 4096, so this holds every 256 pages, offset 0 included: a stop waits for
        // at most one megabyte of touching.
        if (offset % kBytesBetweenLooks == 0) {
            if (onLook) {
                onLook(offset, stop);
            }
            if (stop.load(std::memory_order_relaxed)) {
                return;
            }
        }
        // The volatile store keeps the compiler from dropping a write that nothing reads.
        static_cast<volatile unsigned char*>(block)[offset] = 0;
    }
}

} // namespace

void CWorkingCopyReserve::Prepare(unsigned width, unsigned height) {
    Stop();
    if (m_copies.Fits(width, height)) {
        return;
    }
    m_copies = WorkingCopies{}; // the old memory goes before the new is taken
    m_copies = MakeBlankWorkingCopies(width, height);
    // A partial set is dropped, leaving no copies and starting no thread.
    if (!m_copies.IsComplete()) {
        m_copies = WorkingCopies{};
        return;
    }
    m_toucher = std::thread([this, grey = m_copies.greyBits.get(), greyBytes = m_copies.greyBytes,
                             color = m_copies.colorBits.get(), colorBytes = m_copies.colorBytes] {
        TouchPages(color, colorBytes, m_stop, m_onLook);
        TouchPages(grey, greyBytes, m_stop, m_onLook);
    });
}

WorkingCopies CWorkingCopyReserve::Take() {
    Stop();
    return std::move(m_copies);
}

void CWorkingCopyReserve::Keep(WorkingCopies copies) {
    Stop();
    m_copies = std::move(copies);
}

void CWorkingCopyReserve::Release() {
    Stop();
    m_copies = WorkingCopies{};
}

void CWorkingCopyReserve::Stop() {
    if (m_toucher.joinable()) {
        m_stop = true;
        m_toucher.join();
    }
    // Cleared even when no thread ran, so the next thread starts unstopped.
    m_stop = false;
}
