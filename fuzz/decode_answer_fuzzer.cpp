// Fuzzes the reader of the decoding helper's answer: whatever arrives, the reader must
// neither crash nor read out of bounds, must close every descriptor it was sent, and may
// accept only a picture whose every byte is accounted for by its header.
#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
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

// Which of the low descriptors are open, where one left open by a run would be.
std::bitset<32> OpenDescriptors() {
    std::bitset<32> open;
    for (std::size_t fd = 0; fd < open.size(); ++fd) {
        open[fd] = fcntl(static_cast<int>(fd), F_GETFD) >= 0;
    }
    return open;
}

// What an input asks for, in the order of answer_input.h.
struct FuzzAnswer {
    std::uint8_t shape = 0;
    int seals = 0;
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> picture;
    std::vector<std::uint8_t> content;
};

FuzzAnswer Parse(const std::uint8_t* data, std::size_t size) {
    InputBytes input(data, size);
    FuzzAnswer answer;
    answer.shape = input.byte();
    answer.seals = input.byte() & 0x1F;
    answer.header = input.take(input.length());
    answer.picture = input.take(input.length());
    answer.content = input.rest();
    return answer;
}

// The accepted picture is the rows where the picture message says they start.
bool IsFaithful(fipWinImage& image, const FuzzAnswer& answer) {
    WirePicture sent{};
    std::memcpy(&sent, answer.picture.data(), sizeof sent);
    const std::uint64_t pixelBytes = std::uint64_t{image.getScanWidth()} * image.getHeight();
    return image.isValid() &&
           std::uint64_t{image.getWidth()} * image.getHeight() <= kFuzzPixelBound &&
           answer.picture.size() >= sizeof sent && pixelBytes == sent.header.pixelBytes &&
           sent.pixelOffset + pixelBytes <= answer.content.size() &&
           std::memcmp(image.accessPixels(), answer.content.data() + sent.pixelOffset,
                       pixelBytes) == 0;
}

} // namespace

bool ReadAnswerInput(const std::uint8_t* data, std::size_t size, std::uint64_t bound,
                     fipWinImage& image) {
    const FuzzAnswer sent = Parse(data, size);
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        std::abort();
    }
    UniqueFd ours(ends[0]);
    {
        UniqueFd theirs(ends[1]);
        const UniqueFd memory = MemoryWith(sent.content, (sent.shape & 8) == 0, sent.seals);
        Send(theirs.get(), sent.header, memory.get(), (sent.shape & 4) != 0 ? 1 : 0);
        Send(theirs.get(), sent.picture, memory.get(), sent.shape & 3);
        if ((sent.shape & 16) != 0) {
            Send(theirs.get(), sent.header, memory.get(), 0);
        }
    }
    AnswerSocket answer(ours.get(), AnswerSocket::Clock::now() + std::chrono::seconds(10));
    return ReadImage(answer, bound, image);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::bitset<32> descriptors = OpenDescriptors();
    {
        fipWinImage image;
        if (ReadAnswerInput(data, size, kFuzzPixelBound, image)) {
            if (!IsFaithful(image, Parse(data, size))) {
                std::abort();
            }
        } else if (image.isValid()) {
            std::abort(); // a refused answer must leave no picture
        }
    }
    if (OpenDescriptors() != descriptors) {
        std::abort(); // a descriptor received and never closed
    }
    return 0;
}
