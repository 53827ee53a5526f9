// Why a load gave a picture or none.
#pragma once

namespace image_decode {

enum class LoadStatus {
    kLoaded,
    kUnreadable,   // no regular file at the path, or one that cannot be opened
    kDamaged,      // not a picture that can be read, or a damaged one (the decoder may crash)
    kTooLarge,     // more pixels than a conversion can hold
    kOutOfTime,    // the decode was stopped at its deadline
    kHelperFailed, // the decoding helper could not run, or its answer was not a sound picture
};

} // namespace image_decode
