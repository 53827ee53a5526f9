// How many processors the calling thread may run on: its affinity mask, which a run pinned
// with taskset or a container's CPU set narrows, and which threads it starts inherit.
#pragma once

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <thread>

// At least 1. Falls back on the processors the system has when the mask cannot be read.
inline int UsableProcessorCount() {
    // The mask grows until it holds every processor the kernel knows of.
    for (int size = 1024; size <= (1 << 20); size *= 2) {
        cpu_set_t* mask = CPU_ALLOC(size);
        if (mask == nullptr) {
            break;
        }
        const size_t bytes = CPU_ALLOC_SIZE(size);
        const bool read = sched_getaffinity(0, bytes, mask) == 0;
        const int count = read ? CPU_COUNT_S(bytes, mask) : 0;
        CPU_FREE(mask);
        if (read) {
            return std::max(1, count);
        }
        if (errno != EINVAL) {
            break;
        }
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
