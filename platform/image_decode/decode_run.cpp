#include "platform/image_decode/decode_run.h"

#include <sys/stat.h>

#include "platform/image_decode/byte_source.h"
#include "platform/image_decode/decode_limits.h"
#include "platform/image_decode/helper_process.h"
#include "platform/image_decode/image_wire.h"

namespace image_decode {

bool DecodeInHelper(const std::string& helperProgram, const char* path, const DecodeLimits& limits,
                    fipImage& image) {
    image.clear();
    struct stat info {};
    if (path == nullptr || stat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    const auto fileBytes = static_cast<std::uint64_t>(info.st_size);
    const auto start = HelperProcess::Clock::now();
    auto deadline = start + DecodeTimeLimit(fileBytes, 0) + limits.timeAdjustment;

    HelperProcess helper(helperProgram, {std::to_string(limits.maxPixels), path});
    if (!helper.running()) {
        return false;
    }
    PipeByteSource answer(helper.answerFd(), deadline);
    const auto extendForPicture = [&](const WireHeader& header) {
        const std::uint64_t pixels = std::uint64_t{header.width} * header.height;
        deadline = start + DecodeTimeLimit(fileBytes, pixels) + limits.timeAdjustment;
        answer.setDeadline(deadline);
    };
    // The picture counts only when the helper also ends cleanly: a crash while it frees
    // the decoder's state means that state was corrupt.
    if (!ReadImage(answer, limits.maxPixels, image, extendForPicture) ||
        !helper.exitedCleanly(deadline)) {
        image.clear();
        return false;
    }
    return true;
}

} // namespace image_decode
