#include "app/art_file_writer.h"

#include "app/replacing_file.h"

#include <FreeImagePlus.h>

#include <cstdio>

namespace {

// Some writers read back what they wrote, so the stream is opened for both.
unsigned DLL_CALLCONV ReadFromStream(void* buffer, unsigned size, unsigned count,
                                     fi_handle handle) {
    return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<FILE*>(handle)));
}

unsigned DLL_CALLCONV WriteToStream(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    return static_cast<unsigned>(std::fwrite(buffer, size, count, static_cast<FILE*>(handle)));
}

int DLL_CALLCONV SeekStream(fi_handle handle, long offset, int origin) {
    return std::fseek(static_cast<FILE*>(handle), offset, origin);
}

long DLL_CALLCONV TellStream(fi_handle handle) {
    return std::ftell(static_cast<FILE*>(handle));
}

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
    if (cols < 0 || rows < 0 || (grid == nullptr && cols > 0 && rows > 0)) {
        return false;
    }
    CReplacingFile file;
    if (!file.Open(path)) {
        return false;
    }
    // Text mode adds no carriage return here, so both line-end bytes are written as data.
    static const char kLineEnd[2] = {'\r', '\n'};
    const std::size_t width = static_cast<std::size_t>(cols);
    for (int r = 0; r < rows; ++r) {
        const BYTE* row = grid + static_cast<std::size_t>(r) * width;
        if ((width > 0 && std::fwrite(row, 1, width, file.Stream()) != width) ||
            std::fwrite(kLineEnd, 1, 2, file.Stream()) != 2) {
            return false;
        }
    }
    return file.Commit();
}

bool SaveArtImage(fipImage& image, const char* path) {
    // The chosen name decides the format, not the temporary's.
    const FREE_IMAGE_FORMAT fif = WritableFormatOf(path);
    if (fif == FIF_UNKNOWN || !image.isValid()) {
        return false;
    }
    CReplacingFile file;
    if (!file.Open(path)) {
        return false;
    }
    FreeImageIO io{};
    io.read_proc = ReadFromStream;
    io.write_proc = WriteToStream;
    io.seek_proc = SeekStream;
    io.tell_proc = TellStream;
    if (!image.saveToHandle(fif, &io, file.Stream(), 0)) {
        return false;
    }
    return file.Commit();
}
