// One run of the decoding helper: a child process whose answer arrives on a pipe.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace image_decode {

// The helper writes its answer to this descriptor.
inline constexpr int kHelperAnswerFd = 3;

class HelperProcess {
public:
    using Clock = std::chrono::steady_clock;

    // Starts program with args (argv[1...]) and this process's environment, no shell,
    // stdin and stdout on /dev/null, the answer pipe on kHelperAnswerFd. Check running().
    HelperProcess(const std::string& program, const std::vector<std::string>& args);
    // A helper still running is killed; the child is always reaped.
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    bool running() const { return m_pid > 0; }
    int answerFd() const { return m_answerFd; }

    // Waits until deadline for the helper to end; true only when it exited with status 0.
    // A helper still running at the deadline is killed.
    bool exitedCleanly(Clock::time_point deadline);

private:
    void killAndReap();

    pid_t m_pid = -1;
    int m_answerFd = -1;
};

} // namespace image_decode
