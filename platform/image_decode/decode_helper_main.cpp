// glyphcast-decode MAX-PIXELS PATH: decodes the picture file PATH and sends the picture
// (size, type, palette, and its pixels in a sealed memory file; nothing else) on the
// socket at descriptor 3. Exits 0 only when all of it was sent and the decoder's state
// was freed again without fault; otherwise its exit status says why (helper_exit.h).
#include <FreeImage.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

#include "platform/image_decode/answer_writer.h"
#include "platform/image_decode/file_decoder.h"
#include "platform/image_decode/helper_exit.h"
#include "platform/image_decode/helper_process.h"
#include "platform/image_decode/picture_memory.h"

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

// The picture's memory file counts against the file-size limit, which is meant for files
// on disk: the limit is lifted as far as its hard one allows, and a picture beyond that
// fails to be sent rather than ending the helper with a signal.
void LiftFileSizeLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace

int main(int argc, char** argv) {
    using namespace image_decode;
    std::uint64_t maxPixels = 0;
    if (argc != 3 || !ParseCount(argv[1], maxPixels)) {
        return kHelperUsage;
    }
    FreeImage_Initialise(FALSE);
    LiftFileSizeLimit();
    // The header goes out before the pixels are decoded, so that the program can prepare
    // for the picture meanwhile; the decoded picture must then match it. From then on the
    // picture is decoded straight into a memory file.
    WireHeader announced{};
    bool headerSent = false;
    const auto sendHeader = [&](FIBITMAP* header) {
        headerSent = DescribeImage(header, announced) && SendHeader(kHelperAnswerFd, announced);
        if (headerSent) {
            picture_memory::UseMemoryFilesFrom(announced.pixelBytes);
        }
        return headerSent;
    };
    const DecodedFile decoded = DecodeFileWithinLimits(argv[2], maxPixels, sendHeader);
    if (decoded.picture == nullptr) {
        FreeImage_DeInitialise();
        return decoded.refusal;
    }
    FIBITMAP* dib = decoded.picture;
    PictureMessage picture;
    const bool made = (headerSent || sendHeader(dib)) &&
                      MakePictureMessage(dib, announced, picture,
                                         picture_memory::TakeFileHolding(FreeImage_GetBits(dib)));
    // The decoder's mapping of the file goes before the seals can come, and the rest of
    // its memory before the answer, so that the program never waits for it to be freed.
    FreeImage_Unload(dib);
    const bool sent = made && SendPictureMessage(kHelperAnswerFd, picture);
    FreeImage_DeInitialise();
    return sent ? kHelperDecoded : kHelperNotSent;
}
