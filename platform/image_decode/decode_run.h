// Decoding a file in a helper process and taking back only its picture.
#pragma once

#include <FreeImagePlus.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/image_decode/load_status.h"

namespace image_decode {

struct DecodeLimits {
    std::uint64_t maxPixels = 0;
    // Extra wall-clock time on top of DecodeTimeLimit (tests shorten runs with a negative one).
    std::chrono::milliseconds timeAdjustment{0};
};

// Runs helperProgram on path and builds image from its answer. Anything but kLoaded leaves
// image empty: the file cannot be read, the helper refuses it, fails, crashes, runs out of
// time or memory, or answers anything but one well-formed picture within limits.maxPixels.
LoadStatus DecodeInHelper(const std::string& helperProgram, const char* path,
                          const DecodeLimits& limits, fipImage& image);

// Where the helper program is: at a fixed place relative to the running executable's
// folder; empty when that folder cannot be found.
std::string DecodeHelperPath();

} // namespace image_decode
