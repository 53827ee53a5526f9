// The program's end of the socket that the decoding helper answers on: whole messages,
// the descriptors they carry, and a deadline after which every receive fails.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image_decode/image_wire.h"
#include "platform/image_decode/unique_fd.h"

namespace image_decode {

struct AnswerMessage {
    // One byte more than the longest message, so that a longer one is noticed.
    std::array<std::uint8_t, kMaxMessageBytes + 1> bytes{};
    std::size_t size = 0;
    // Every descriptor that arrived with the message; those not taken close with it.
    std::vector<UniqueFd> fds;
    // False when the message or its descriptors were cut short, or it carried anything
    // but descriptors.
    bool intact = true;
};

enum class Received {
    kMessage,
    kEnd,    // the helper closed its end
    kFailed, // an error, or the deadline passed
};

class AnswerSocket {
public:
    using Clock = std::chrono::steady_clock;

    AnswerSocket(int fd, Clock::time_point deadline) : m_fd(fd), m_deadline(deadline) {}
    void setDeadline(Clock::time_point deadline) { m_deadline = deadline; }

    // Waits for the next message, until the deadline at most.
    Received receive(AnswerMessage& message);

private:
    // Waits until a message is there; false at the deadline (not a moment before, so that
    // the caller can tell a time-out by the clock) or on error.
    bool waitForMessage();

    int m_fd;
    Clock::time_point m_deadline;
};

} // namespace image_decode
