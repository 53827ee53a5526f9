// glyphcast-decode MAX-PIXELS PATH: decodes the picture file PATH and writes the picture
// (size, type, palette, pixels; nothing else) to descriptor 3. Exits 0 only when all of
// it was written and the decoder's state was freed again without fault; otherwise its
// exit status says why (helper_exit.h).
#include <FreeImage.h>

#include <cerrno>
#include <cstdlib>

#include "platform/image_decode/file_decoder.h"
#include "platform/image_decode/helper_exit.h"
#include "platform/image_decode/helper_process.h"
#include "platform/image_decode/image_wire.h"

namespace {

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
    using namespace image_decode;
    std::uint64_t maxPixels = 0;
    if (argc != 3 || !ParseCount(argv[1], maxPixels)) {
        return kHelperUsage;
    }
    FreeImage_Initialise(FALSE);
    // The header goes out before the pixels are decoded, so that the program can prepare
    // the picture meanwhile; the decoded picture must then match it.
    WireHeader announced{};
    bool headerSent = false;
    const auto sendHeader = [&](FIBITMAP* header) {
        headerSent = DescribeImage(header, announced) && WriteHeader(kHelperAnswerFd, announced);
        return headerSent;
    };
    const DecodedFile decoded = DecodeFileWithinLimits(argv[2], maxPixels, sendHeader);
    if (decoded.picture == nullptr) {
        FreeImage_DeInitialise();
        return decoded.refusal;
    }
    FIBITMAP* dib = decoded.picture;
    const bool sent =
        headerSent ? WriteBody(kHelperAnswerFd, dib, announced) : WriteImage(kHelperAnswerFd, dib);
    FreeImage_Unload(dib);
    FreeImage_DeInitialise();
    return sent ? kHelperDecoded : kHelperNotSent;
}
