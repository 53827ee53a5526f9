// The working copies kept from one conversion to the next, and, right after a picture is
// loaded, memory for them that a thread of its own takes from the system page by page, so
// that the first conversion does not wait for tens of megabytes of fresh pages. Stopping
// that thread takes no longer than touching one megabyte.
#pragma once

#include "app/working_copies.h"

#include <atomic>
#include <thread>

class CWorkingCopyReserve {
public:
    CWorkingCopyReserve() = default;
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
    std::thread m_toucher;
    std::atomic<bool> m_stop{false};
};
