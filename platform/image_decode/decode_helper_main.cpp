// glyphcast-decode MAX-PIXELS PATH: decodes the picture file PATH and writes the picture
// (size, type, palette, pixels; nothing else) to descriptor 3. Exits 0 only when all of
// it was written and the decoder's state was freed again without fault.
#include <FreeImage.h>

#include <cerrno>
#include <cstdlib>

#include "platform/image_decode/file_decoder.h"
#include "platform/image_decode/helper_process.h"
#include "platform/image_decode/image_wire.h"

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer the address-space limit is off; a failed large allocation
// must then still fail the way it does under the limit.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:hard_rss_limit_mb=4096";
}
#endif

namespace {

enum ExitCode { kDecoded = 0, kUsage = 2, kUnreadable = 3, kNotSent = 4 };

bool ParseCount(const char* text, std::uint64_t& value) {
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || text[0] == '-') {
        return false;
    }
    value = parsed;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t maxPixels = 0;
    if (argc != 3 || !ParseCount(argv[1], maxPixels)) {
        return kUsage;
    }
    FreeImage_Initialise(FALSE);
    FIBITMAP* dib = image_decode::DecodeFileWithinLimits(argv[2], maxPixels);
    if (dib == nullptr) {
        FreeImage_DeInitialise();
        return kUnreadable;
    }
    const bool sent = image_decode::WriteImage(image_decode::kHelperAnswerFd, dib);
    FreeImage_Unload(dib);
    FreeImage_DeInitialise();
    return sent ? kDecoded : kNotSent;
}
