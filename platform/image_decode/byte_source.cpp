/*
 * Supplies the bytes of the helper's answer from two places behind one interface. MemoryByteSource
 * reads from a fixed span with a moving position. PipeByteSource reads a pipe through a 1 MiB
 * buffer and waits with poll until a deadline that setDeadline can move. For both, read either
 * fills the whole destination or returns false, and atEnd is true only when nothing is left.
 */
#include "platform/image_decode/byte_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace image_decode {

bool MemoryByteSource::read(void* dst, std::size_t size) {
    // Written as a subtraction, so that a huge size cannot overflow m_pos + size; m_pos never
    // passes m_size.
    if (size > m_size - m_pos) {
        return false;
    }
    if (size > 0) {
        std::memcpy(dst, m_data + m_pos, size);
    }
    m_pos += size;
    return true;
}

PipeByteSource::PipeByteSource(int fd, Clock::time_point deadline)
    : m_fd(fd), m_deadline(deadline), m_buffer(1 << 20) {}

long PipeByteSource::readSome(void* dst, std::size_t size) {
    for (;;) {
        // Not a moment before the deadline, so that the caller can tell a time-out by the clock.
        const auto now = Clock::now();
        if (now >= m_deadline) {
            return -1;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - now);
        pollfd entry{m_fd, POLLIN, 0};
        // Each poll waits at most one second, then the loop checks the clock again; a timeout or a
        // signal simply repeats the loop.
        const int ready =
            poll(&entry, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR) {
            return -1;
        }
        if (ready <= 0) {
            continue;
        }
        const ssize_t got = ::read(m_fd, dst, size);
        if (got >= 0) {
            return static_cast<long>(got);
        }
        if (errno != EINTR && errno != EAGAIN) {
            return -1;
        }
    }
}

bool PipeByteSource::read(void* dst, std::size_t size) {
    auto* out = static_cast<std::uint8_t*>(dst);
    while (size > 0) {
        if (m_pos < m_len) {
            const std::size_t take = std::min(size, m_len - m_pos);
            std::memcpy(out, m_buffer.data() + m_pos, take);
            m_pos += take;
            out += take;
            size -= take;
            continue;
        }
        // Large reads go straight to their destination; small ones through the buffer.
        const bool direct = size >= m_buffer.size();
        const long got = direct ? readSome(out, size) : readSome(m_buffer.data(), m_buffer.size());
        // The pipe ending before dst is full is a failure, and the bytes already copied stay
        // consumed.
        if (got <= 0) {
            return false;
        }
        if (direct) {
            out += got;
            size -= static_cast<std::size_t>(got);
        } else {
            m_pos = 0;
            m_len = static_cast<std::size_t>(got);
        }
    }
    return true;
}

bool PipeByteSource::atEnd() {
    if (m_pos < m_len) {
        return false;
    }
    std::uint8_t extra = 0;
    // A one-byte read that returns 0 means the writer closed the pipe; if a byte arrives instead,
    // the result is false.
    return readSome(&extra, 1) == 0;
}

} // namespace image_decode
