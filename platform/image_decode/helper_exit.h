// How the decoding helper ends: its exit status tells the program why it gave no picture,
// whatever way the picture itself travels.
#pragma once

namespace image_decode {

enum HelperExit : int {
    kHelperDecoded = 0,    // the whole picture was sent
    kHelperUsage = 2,      // wrong arguments
    kHelperDamaged = 3,    // not a picture the image library reads, or a damaged one
    kHelperNotSent = 4,    // decoded, but the answer could not be written
    kHelperTooLarge = 5,   // more pixels than the picture limit
    kHelperCannotOpen = 6, // no regular file, or one this user may not read
};

} // namespace image_decode
