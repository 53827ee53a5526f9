// glyphcast-decode MAX-PIXELS PATH: decodes the picture file PATH and writes the picture
// (size, type, palette, pixels; nothing else) to descriptor 3. Exits 0 only when all of
// it was written and the decoder's state was freed again without fault.
#include <FreeImage.h>

#include <cerrno>
#include <cstdlib>

#include "platform/image_decode/file_decoder.h"
#include "platform/image_decode/helper_process.h"
#include "platform/image_decode/image_wire.h"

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
    using namespace image_decode;
    FreeImage_Initialise(FALSE);
    // The header goes out before the pixels are decoded, so that the program can prepare
    // the picture meanwhile; the decoded picture must then match it.
    WireHeader announced{};
    bool headerSent = false;
    const auto sendHeader = [&](FIBITMAP* header) {
        headerSent = DescribeImage(header, announced) && WriteHeader(kHelperAnswerFd, announced);
        return headerSent;
    };
    FIBITMAP* dib = DecodeFileWithinLimits(argv[2], maxPixels, sendHeader);
    if (dib == nullptr) {
        FreeImage_DeInitialise();
        return kUnreadable;
    }
    const bool sent =
        headerSent ? WriteBody(kHelperAnswerFd, dib, announced) : WriteImage(kHelperAnswerFd, dib);
    FreeImage_Unload(dib);
    FreeImage_DeInitialise();
    return sent ? kDecoded : kNotSent;
}
