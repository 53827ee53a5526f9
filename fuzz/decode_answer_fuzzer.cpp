// Fuzzes the reader of the decoding helper's answer: whatever arrives, the reader must
// neither crash nor read out of bounds, must close every descriptor it was sent, and may
// accept only a picture whose every byte is accounted for by its header.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sys/mman.h>
#include <sys/socket.h>
#include <vector>

#include "fuzz/answer_input.h"
#include "platform/image_decode/answer_reader.h"
#include "platform/image_decode/answer_writer.h"

namespace {

using namespace image_decode;

// Small, so that a header claiming a large picture costs the fuzzer little memory.
constexpr std::uint64_t kFuzzPixelBound = 1 << 16;

// The input's bytes, taken from the front.
class InputBytes {
public:
    InputBytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::size_t length() { return byte() | std::size_t{byte()} << 8; }
    std::vector<std::uint8_t> take(std::size_t count) {
        count = std::min(count, m_size - m_pos);
        std::vector<std::uint8_t> bytes(m_data + m_pos, m_data + m_pos + count);
        m_pos += count;
        return bytes;
    }
    std::vector<std::uint8_t> rest() { return take(m_size - m_pos); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

UniqueFd MemoryWith(const std::vector<std::uint8_t>& content, bool sealable, int seals) {
    UniqueFd memory(
        memfd_create("fuzzed-picture", MFD_CLOEXEC | (sealable ? MFD_ALLOW_SEALING : 0)));
    if (memory.valid() && !content.empty()) {
        if (write(memory.get(), content.data(), content.size()) < 0) {
            std::abort();
        }
    }
    fcntl(memory.get(), F_ADD_SEALS, seals);
    return memory;
}

void Send(int socket, const std::vector<std::uint8_t>& bytes, int fd, int copies) {
    if (!bytes.empty()) {
        SendMessage(socket, bytes.data(), bytes.size(), std::vector<int>(copies, fd));
    }
}

long OpenDescriptorCount() {
    const std::filesystem::directory_iterator fds("/proc/self/fd");
    return std::distance(begin(fds), end(fds));
}

bool IsFaithful(fipWinImage& image, const std::vector<std::uint8_t>& content) {
    const std::uint64_t pixelBytes = std::uint64_t{image.getScanWidth()} * image.getHeight();
    return image.isValid() &&
           std::uint64_t{image.getWidth()} * image.getHeight() <= kFuzzPixelBound &&
           pixelBytes == content.size() &&
           std::memcmp(image.accessPixels(), content.data(), content.size()) == 0;
}

} // namespace

bool ReadAnswerInput(const std::uint8_t* data, std::size_t size, std::uint64_t bound,
                     fipWinImage& image) {
    InputBytes input(data, size);
    const std::uint8_t shape = input.byte();
    const int seals = input.byte() & 0x1F;
    const std::vector<std::uint8_t> header = input.take(input.length());
    const std::vector<std::uint8_t> picture = input.take(input.length());
    const std::vector<std::uint8_t> content = input.rest();

    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        std::abort();
    }
    UniqueFd ours(ends[0]);
    {
        UniqueFd theirs(ends[1]);
        const UniqueFd memory = MemoryWith(content, (shape & 8) == 0, seals);
        Send(theirs.get(), header, memory.get(), (shape & 4) != 0 ? 1 : 0);
        Send(theirs.get(), picture, memory.get(), shape & 3);
        if ((shape & 16) != 0) {
            Send(theirs.get(), header, memory.get(), 0);
        }
    }
    AnswerSocket answer(ours.get(), AnswerSocket::Clock::now() + std::chrono::seconds(10));
    return ReadImage(answer, bound, image);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const long descriptors = OpenDescriptorCount();
    {
        fipWinImage image;
        if (ReadAnswerInput(data, size, kFuzzPixelBound, image)) {
            InputBytes input(data, size);
            input.take(2);
            input.take(input.length());
            input.take(input.length());
            if (!IsFaithful(image, input.rest())) {
                std::abort();
            }
        } else if (image.isValid()) {
            std::abort(); // a refused answer must leave no picture
        }
    }
    if (OpenDescriptorCount() != descriptors) {
        std::abort(); // a descriptor received and never closed
    }
    return 0;
}
