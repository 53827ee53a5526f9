#include "platform/image_decode/file_decoder.h"

#include <algorithm>
#include <cmath>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/image_decode/claimed_sizes.h"
#include "platform/image_decode/decode_limits.h"
#include "platform/image_decode/file_reader.h"
#include "platform/image_decode/format_checks.h"

namespace image_decode {
namespace {

// Lowers a limit; a limit can never be raised above what the parent gave.
void LowerLimit(int resource, rlim_t soft, rlim_t hard) {
    rlimit current{};
    if (getrlimit(resource, &current) != 0) {
        return;
    }
    const rlim_t newHard = std::min(hard, current.rlim_max);
    const rlimit wanted{std::min(soft, newHard), newHard};
    setrlimit(resource, &wanted);
}

rlim_t CpuSeconds(std::uint64_t fileBytes, std::uint64_t pixels) {
    const auto ms = DecodeTimeLimit(fileBytes, pixels).count();
    return static_cast<rlim_t>(std::ceil(static_cast<double>(ms) / 1000.0));
}

// CPU time: up to what the largest allowed picture would get, then what this one gets.
// Memory: likewise. SIGXCPU at the soft limit, SIGKILL a second later.
void LimitResources(std::uint64_t fileBytes, std::uint64_t pixels, std::uint64_t maxPixels) {
    LowerLimit(RLIMIT_CPU, CpuSeconds(fileBytes, pixels), CpuSeconds(fileBytes, maxPixels) + 1);
    const rlim_t space = DecoderAddressSpace(pixels);
    LowerLimit(RLIMIT_AS, space, space);
}

FREE_IMAGE_FORMAT FormatOf(const char* path) {
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path, 0);
    if (fif == FIF_UNKNOWN) {
        fif = FreeImage_GetFIFFromFilename(path);
    }
    return fif != FIF_UNKNOWN && FreeImage_FIFSupportsReading(fif) ? fif : FIF_UNKNOWN;
}

HelperExit RefusalFor(SizeVerdict verdict) {
    switch (verdict) {
    case SizeVerdict::kFits:
        return kHelperDecoded;
    case SizeVerdict::kTooLarge:
        return kHelperTooLarge;
    case SizeVerdict::kImplausible:
        break;
    }
    return kHelperDamaged;
}

HelperExit SizeRefusal(FIBITMAP* dib, std::uint64_t fileBytes, std::uint64_t maxPixels) {
    return RefusalFor(JudgeSize(FreeImage_GetWidth(dib), FreeImage_GetHeight(dib),
                                FreeImage_GetBPP(dib), fileBytes, maxPixels));
}

// The sizes that the file's headers claim, read without the image library. An empty side
// is left to the decoder: some readers cope with it (a GIF's screen of 0 x 0).
HelperExit ClaimedSizeRefusal(FREE_IMAGE_FORMAT fif, FileReader& file, std::uint64_t maxPixels) {
    if (!file.rewind()) {
        return kHelperDamaged;
    }
    for (const ClaimedSize& size : ClaimedSizes(fif, file.file())) {
        if (size.width == 0 || size.height == 0) {
            continue;
        }
        const HelperExit refusal = RefusalFor(
            JudgeSize(size.width, size.height, size.bitsPerPixel, file.size(), maxPixels));
        if (refusal != kHelperDecoded) {
            return refusal;
        }
    }
    return kHelperDecoded;
}

// Formats whose readers take exactly the bytes their headers promise, with no read-ahead:
// a request for bytes at the end of the file means the pixels were cut short, and the
// reader made up the rest.
bool ReadsStraightThrough(FREE_IMAGE_FORMAT fif) {
    return fif == FIF_BMP || fif == FIF_ICO || fif == FIF_TARGA || fif == FIF_PFM ||
           IsPortablePictureFormat(fif);
}

// Reads only the header where the format can, and refuses an implausible size.
HelperExit HeaderRefusal(FREE_IMAGE_FORMAT fif, FileReader& file, std::uint64_t maxPixels,
                         const std::function<bool(FIBITMAP*)>& onHeader) {
    if (!FreeImage_FIFSupportsNoPixels(fif)) {
        return kHelperDecoded; // The full decode is checked instead, under the general limits.
    }
    const std::uint64_t fileBytes = file.size();
    FIBITMAP* header = file.rewind() ? file.load(fif, FIF_LOAD_NOPIXELS) : nullptr;
    if (header == nullptr) {
        return kHelperDamaged;
    }
    HelperExit refusal = SizeRefusal(header, fileBytes, maxPixels);
    if (refusal == kHelperDecoded) {
        const std::uint64_t pixels =
            std::uint64_t{FreeImage_GetWidth(header)} * FreeImage_GetHeight(header);
        LimitResources(fileBytes, pixels, maxPixels);
        refusal = onHeader(header) ? kHelperDecoded : kHelperNotSent;
    }
    FreeImage_Unload(header);
    return refusal;
}

// Everything that can be judged before the pixels are decoded.
HelperExit RefusalBeforeDecoding(FREE_IMAGE_FORMAT fif, FileReader& file, std::uint64_t maxPixels,
                                 const std::function<bool(FIBITMAP*)>& onHeader) {
    if (!file.isOpen()) {
        return kHelperCannotOpen;
    }
    if (fif == FIF_UNKNOWN || !PassesFormatCheck(fif, file.file())) {
        return kHelperDamaged;
    }
    const HelperExit refusal = ClaimedSizeRefusal(fif, file, maxPixels);
    return refusal != kHelperDecoded ? refusal : HeaderRefusal(fif, file, maxPixels, onHeader);
}

} // namespace

DecodedFile DecodeFileWithinLimits(const char* path, std::uint64_t maxPixels,
                                   const std::function<bool(FIBITMAP*)>& onHeader) {
    struct stat info {};
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
        return {nullptr, kHelperCannotOpen};
    }
    const auto fileBytes = static_cast<std::uint64_t>(info.st_size);
    // A crash on a damaged file is expected; it leaves no core file behind.
    const rlimit noCoreFile{0, 0};
    setrlimit(RLIMIT_CORE, &noCoreFile);
    LimitResources(fileBytes, maxPixels, maxPixels);

    const FREE_IMAGE_FORMAT fif = FormatOf(path);
    FileReader file(path);
    const HelperExit refusal = RefusalBeforeDecoding(fif, file, maxPixels, onHeader);
    if (refusal != kHelperDecoded) {
        return {nullptr, refusal};
    }
    if (!file.rewind()) {
        return {nullptr, kHelperDamaged};
    }
    FIBITMAP* dib = file.load(fif, 0);
    if (dib == nullptr) {
        return {nullptr, kHelperDamaged};
    }
    const bool cut = ReadsStraightThrough(fif) && file.readPastEnd();
    const HelperExit late = cut ? kHelperDamaged : SizeRefusal(dib, fileBytes, maxPixels);
    if (late != kHelperDecoded) {
        FreeImage_Unload(dib);
        return {nullptr, late};
    }
    return {dib, kHelperDecoded};
}

} // namespace image_decode
