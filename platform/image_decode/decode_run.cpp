#include "platform/image_decode/decode_run.h"

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>

#include "platform/image_decode/answer_reader.h"
#include "platform/image_decode/decode_limits.h"
#include "platform/image_decode/helper_exit.h"
#include "platform/image_decode/helper_process.h"

namespace image_decode {
namespace {

LoadStatus StatusOfExit(int code, bool answered) {
    switch (code) {
    case kHelperDecoded:
        return answered ? LoadStatus::kLoaded : LoadStatus::kHelperFailed;
    case kHelperDamaged:
        return LoadStatus::kDamaged;
    case kHelperTooLarge:
        return LoadStatus::kTooLarge;
    case kHelperCannotOpen:
        return LoadStatus::kUnreadable;
    default:
        return LoadStatus::kHelperFailed;
    }
}

// What a run came to, from how the helper ended: its exit status says why it gave no
// picture; a kill at the deadline (ours, or the processor-time limit's) means out of time.
LoadStatus StatusOfRun(int waitStatus, bool answered, bool pastDeadline) {
    if (WIFEXITED(waitStatus)) {
        return StatusOfExit(WEXITSTATUS(waitStatus), answered);
    }
    if (!WIFSIGNALED(waitStatus)) {
        return LoadStatus::kHelperFailed;
    }
    const int signal = WTERMSIG(waitStatus);
    if (signal == SIGXCPU || (signal == SIGKILL && pastDeadline)) {
        return LoadStatus::kOutOfTime;
    }
    // Killed before its time: stopped for a wrong answer, or from outside. Any other
    // signal is the decoder crashing on the file.
    return signal == SIGKILL ? LoadStatus::kHelperFailed : LoadStatus::kDamaged;
}

} // namespace

LoadStatus DecodeInHelper(const std::string& helperProgram, const char* path,
                          const DecodeLimits& limits, fipWinImage& image) {
    image.clear();
    struct stat info {};
    if (path == nullptr || stat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
        return LoadStatus::kUnreadable;
    }
    const auto fileBytes = static_cast<std::uint64_t>(info.st_size);
    const auto start = HelperProcess::Clock::now();
    auto deadline = start + DecodeTimeLimit(fileBytes, 0) + limits.timeAdjustment;

    HelperProcess helper(helperProgram, {std::to_string(limits.maxPixels), path});
    if (!helper.running()) {
        return LoadStatus::kHelperFailed;
    }
    AnswerSocket answer(helper.answerFd(), deadline);
    const auto extendForPicture = [&](const WireHeader& header) {
        const std::uint64_t pixels = std::uint64_t{header.width} * header.height;
        deadline = start + DecodeTimeLimit(fileBytes, pixels) + limits.timeAdjustment;
        answer.setDeadline(deadline);
    };
    // The picture counts only when the helper also ends cleanly: a crash while it frees
    // the decoder's state means that state was corrupt. Without a picture the helper is
    // ended at once; if it had ended already, its exit status still says why.
    const bool answered = ReadImage(answer, limits.maxPixels, image, extendForPicture);
    const int ending = answered ? helper.waitForEnd(deadline) : helper.stop();
    const LoadStatus status =
        StatusOfRun(ending, answered, HelperProcess::Clock::now() >= deadline);
    if (status != LoadStatus::kLoaded) {
        image.clear();
    }
    return status;
}

} // namespace image_decode
