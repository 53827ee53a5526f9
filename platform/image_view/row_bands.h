// Work on a large picture's rows split into bands, each on a thread of its own: the user
// waits for it, and the bands' rows are independent.
#pragma once

#include "platform/processors.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace row_bands {

// One band per million pixels, at most eight and no more than processors or rows.
inline int BandCount(int64_t pixels, int rows) {
    constexpr int64_t kPixelsPerBand = int64_t{1} << 20;
    constexpr int kMaxBands = 8;
    const int processors = UsableProcessorCount();
    const auto bySize = static_cast<int>(std::min<int64_t>(kMaxBands, pixels / kPixelsPerBand));
    return std::clamp(std::min({bySize, processors, rows}), 1, kMaxBands);
}

// Calls work(first, last) for bands of the rows [0, rows), the first band on this thread;
// a band whose thread cannot be started runs here too. Returns when all have run.
template <class Work> void ForEachBand(int rows, int bands, const Work& work) {
    bands = std::clamp(bands, 1, std::max(rows, 1));
    const auto first = [rows, bands](int band) {
        return static_cast<int>(int64_t{rows} * band / bands);
    };
    std::vector<std::thread> helpers;
    for (int band = 1; band < bands; ++band) {
        try {
            helpers.emplace_back(
                [&work, from = first(band), to = first(band + 1)] { work(from, to); });
        } catch (const std::system_error&) {
            work(first(band), first(band + 1));
        }
    }
    work(0, first(1));
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

} // namespace row_bands
