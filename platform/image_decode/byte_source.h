// Where the reader of the decoding helper's answer takes its bytes from.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace image_decode {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills all of dst, or returns false (end of data, error or time out).
    virtual bool read(void* dst, std::size_t size) = 0;
    // True when no byte is left and the data ended cleanly.
    virtual bool atEnd() = 0;
};

// Bytes in memory (tests and fuzzing).
class MemoryByteSource final : public ByteSource {
public:
    MemoryByteSource(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool read(void* dst, std::size_t size) override;
    bool atEnd() override { return m_pos == m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// The read end of a pipe, with a deadline after which every read fails.
class PipeByteSource final : public ByteSource {
public:
    using Clock = std::chrono::steady_clock;
    PipeByteSource(int fd, Clock::time_point deadline);
    bool read(void* dst, std::size_t size) override;
    bool atEnd() override;
    void setDeadline(Clock::time_point deadline) { m_deadline = deadline; }

private:
    // Reads what is there, waiting until the deadline: bytes read, 0 at end, -1 on failure.
    long readSome(void* dst, std::size_t size);

    int m_fd;
    Clock::time_point m_deadline;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_len = 0;
};

} // namespace image_decode
