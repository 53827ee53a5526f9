// Fuzzes the reader of the decoding helper's answer: whatever arrives, the reader must
// neither crash nor read out of bounds, and it may accept only an answer whose every byte
// is accounted for by its header.
#include <FreeImagePlus.h>

#include <cstdint>
#include <cstdlib>

#include "platform/image_decode/byte_source.h"
#include "platform/image_decode/image_wire.h"

namespace {

// Small, so that a header claiming a large picture costs the fuzzer little memory.
constexpr std::uint64_t kFuzzPixelBound = 1 << 16;

std::uint64_t AnswerSize(fipImage& image) {
    const std::uint64_t palette = std::uint64_t{image.getPaletteSize()};
    return sizeof(image_decode::WireHeader) + palette +
           std::uint64_t{image.getLine()} * image.getHeight();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    image_decode::MemoryByteSource source(data, size);
    fipImage image;
    if (image_decode::ReadImage(source, kFuzzPixelBound, image)) {
        const bool consistent =
            image.isValid() &&
            std::uint64_t{image.getWidth()} * image.getHeight() <= kFuzzPixelBound &&
            AnswerSize(image) == size;
        if (!consistent) {
            std::abort();
        }
    } else if (image.isValid()) {
        std::abort(); // a refused answer must leave no picture
    }
    return 0;
}
