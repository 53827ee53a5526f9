// The working copies kept from one conversion to the next, and, right after a picture is
// loaded, memory for them that a thread of its own takes from the system page by page, so
// that the first conversion does not wait for tens of megabytes of fresh pages. Stopping
// that thread takes no longer than touching one megabyte.
#pragma once

#include "app/working_copies.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <utility>

class CWorkingCopyReserve {
public:
    // Called by the thread each time it looks at the stop flag, before it reads it, with how
    // far into the block it has come: lets a test count the looks and hold the thread at one.
    using LookHook = std::function<void(std::size_t offset, const std::atomic<bool>& stop)>;

    explicit CWorkingCopyReserve(LookHook onLook = nullptr) : m_onLook(std::move(onLook)) {}
    CWorkingCopyReserve(const CWorkingCopyReserve&) = delete;
    CWorkingCopyReserve& operator=(const CWorkingCopyReserve&) = delete;
    ~CWorkingCopyReserve() { Release(); }

    // Copies for a picture of width x height: the kept ones when they fit, else new ones
    // whose memory the thread takes meanwhile.
    void Prepare(unsigned width, unsigned height);
    // The copies as they stand, for a conversion to fill; the thread is stopped first.
    WorkingCopies Take();
    // Copies back after a conversion, for the next one.
    void Keep(WorkingCopies copies);
    // Stops the thread and frees the copies.
    void Release();

private:
    void Stop();

    WorkingCopies m_copies;
    LookHook m_onLook;
    std::thread m_toucher;
    std::atomic<bool> m_stop{false};
};
