// Decoding a file in a helper process and taking back only its picture.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/fip_win_image.h"
#include "platform/image_decode/load_status.h"

namespace image_decode {

struct DecodeLimits {
    std::uint64_t maxPixels = 0;
    // Extra wall-clock time on top of DecodeTimeLimit (tests shorten runs with a negative one).
    std::chrono::milliseconds timeAdjustment{0};
};

// Runs helperProgram on path and makes its answer image's picture, the pixels shown from
// the helper's sealed memory file without a copy. Anything but kLoaded leaves image empty:
// the file cannot be read, the helper refuses it, fails, crashes, runs out of time or
// memory, or answers anything but one well-formed picture within limits.maxPixels.
LoadStatus DecodeInHelper(const std::string& helperProgram, const char* path,
                          const DecodeLimits& limits, fipWinImage& image);

// Where the helper program is: at a fixed place relative to the running executable's
// folder; empty when that folder cannot be found.
std::string DecodeHelperPath();

} // namespace image_decode
