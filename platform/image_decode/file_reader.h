// A picture file read through the image library's handle interface, noting every request
// for bytes at or past the file's end. A decoder that keeps asking there ends the process
// with the damaged status: this is the decoding helper's own reader.
#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <cstdio>

namespace image_decode {

class FileReader {
public:
    explicit FileReader(const char* path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    std::FILE* file() { return m_file; }
    std::uint64_t size() const { return m_size; }
    // Back to the first byte, forgetting earlier reads at the end.
    bool rewind();

    FIBITMAP* load(FREE_IMAGE_FORMAT fif, int flags);
    // Whether the decoder asked for bytes the file does not have since the last rewind.
    bool readPastEnd() const { return m_readsAtEnd > 0; }

private:
    static unsigned DLL_CALLCONV Read(void* buffer, unsigned size, unsigned count,
                                      fi_handle handle);
    static int DLL_CALLCONV Seek(fi_handle handle, long offset, int origin);
    static long DLL_CALLCONV Tell(fi_handle handle);

    std::FILE* m_file = nullptr;
    std::uint64_t m_size = 0;
    // Kept here: asking the stream for its position costs a system call per read.
    std::uint64_t m_pos = 0;
    std::uint64_t m_readsAtEnd = 0;
};

} // namespace image_decode
