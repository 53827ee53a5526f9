/*
 * Builds the whole file content in memory, CR LF text from the character grid or encoded bytes
 * from the art image, then hands that buffer to ReplaceFileContent; WritableFormatOf picks the
 * image format from the path's extension.
 */
#include "app/art_file_writer.h"

#include "app/replacing_file.h"

#include <FreeImagePlus.h>

#include <string>

namespace {

// Unknown when path is null or its extension names no format that can write 24-bit pixels.
FREE_IMAGE_FORMAT WritableFormatOf(const char* path) {
    if (path == nullptr) {
        return FIF_UNKNOWN;
    }
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(path);
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(fif) ||
        !FreeImage_FIFSupportsExportBPP(fif, 24)) {
        return FIF_UNKNOWN;
    }
    return fif;
}

} // namespace

bool WriteArtText(const char* path, const BYTE* grid, int cols, int rows) {
    // A null grid passes only when cols or rows is zero; cols 0 with rows 3 then gives three bare
    // CR LF lines.
    if (cols < 0 || rows < 0 || (grid == nullptr && cols > 0 && rows > 0)) {
        return false;
    }
    const std::size_t width = static_cast<std::size_t>(cols);
    std::string text;
    text.reserve(static_cast<std::size_t>(rows) * (width + 2));
    for (int r = 0; r < rows; ++r) {
        text.append(reinterpret_cast<const char*>(grid) + static_cast<std::size_t>(r) * width,
                    width);
        text += "\r\n";
    }
    return ReplaceFileContent(path, text.data(), text.size());
}

bool SaveArtImage(fipImage& image, const char* path) {
    // The chosen name decides the format.
    const FREE_IMAGE_FORMAT fif = WritableFormatOf(path);
    if (fif == FIF_UNKNOWN || !image.isValid()) {
        return false;
    }
    fipMemoryIO encoded;
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!image.saveToMemory(fif, encoded, 0) || !encoded.acquire(&data, &size)) {
        return false;
    }
    return ReplaceFileContent(path, data, size);
}
