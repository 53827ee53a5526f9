#include "platform/image_decode/file_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/image_decode/helper_exit.h"

namespace image_decode {
namespace {

// Sound readers ask at most a few times (the JPEG reader once, to end a file cut short
// with a made-up end marker); looping ones ask many thousand times a second.
constexpr std::uint64_t kReadsAtEndAllowed = 64;

} // namespace

FileReader::FileReader(const char* path) : m_file(std::fopen(path, "rb")) {
    struct stat info {};
    if (m_file != nullptr && (fstat(fileno(m_file), &info) != 0 || !S_ISREG(info.st_mode))) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_size = m_file != nullptr ? static_cast<std::uint64_t>(info.st_size) : 0;
}

FileReader::~FileReader() {
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

bool FileReader::rewind() {
    m_pos = 0;
    m_readsAtEnd = 0;
    return m_file != nullptr && std::fseek(m_file, 0, SEEK_SET) == 0;
}

FIBITMAP* FileReader::load(FREE_IMAGE_FORMAT fif, int flags) {
    FreeImageIO io{&FileReader::Read, nullptr, &FileReader::Seek, &FileReader::Tell};
    return m_file != nullptr ? FreeImage_LoadFromHandle(fif, &io, this, flags) : nullptr;
}

unsigned DLL_CALLCONV FileReader::Read(void* buffer, unsigned size, unsigned count,
                                       fi_handle handle) {
    auto* self = static_cast<FileReader*>(handle);
    if (size == 0 || count == 0) {
        return 0;
    }
    if (self->m_pos >= self->m_size && ++self->m_readsAtEnd > kReadsAtEndAllowed) {
        // A reader that keeps asking at the end is looping on a damaged file, and would go
        // on until the deadline; the library gives no way to stop it, so the helper ends.
        _exit(kHelperDamaged);
    }
    const std::size_t items = std::fread(buffer, size, count, self->m_file);
    // A partial last item still moves the stream; its true position is asked for then.
    if (items == count) {
        self->m_pos += std::uint64_t{size} * count;
    } else {
        const long pos = std::ftell(self->m_file);
        self->m_pos = pos >= 0 ? static_cast<std::uint64_t>(pos) : self->m_size;
    }
    return static_cast<unsigned>(items);
}

int DLL_CALLCONV FileReader::Seek(fi_handle handle, long offset, int origin) {
    auto* self = static_cast<FileReader*>(handle);
    const int result = std::fseek(self->m_file, offset, origin);
    const long pos = std::ftell(self->m_file);
    self->m_pos = pos >= 0 ? static_cast<std::uint64_t>(pos) : self->m_size;
    return result;
}

long DLL_CALLCONV FileReader::Tell(fi_handle handle) {
    return static_cast<long>(static_cast<FileReader*>(handle)->m_pos);
}

} // namespace image_decode
