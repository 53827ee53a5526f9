// One run of the decoding helper: a child process whose answer arrives on a socket.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace image_decode {

// The helper sends its answer on this descriptor.
inline constexpr int kHelperAnswerFd = 3;

class HelperProcess {
public:
    using Clock = std::chrono::steady_clock;

    // Starts program with args (argv[1...]) and this process's environment, no shell,
    // stdin and stdout on /dev/null, its end of the answer socket on kHelperAnswerFd. Check
    // running().
    HelperProcess(const std::string& program, const std::vector<std::string>& args);
    // A helper still running is killed; the child is always reaped.
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    bool running() const { return m_pid > 0; }
    int answerFd() const { return m_answerFd; }

    // Waits until deadline for the helper to end and gives its wait status (as waitpid
    // has it). A helper still running at the deadline is killed.
    int waitForEnd(Clock::time_point deadline);
    // Ends the helper now and gives its wait status: its own exit status when it had ended
    // already, else that of the kill; -1 when it was never started or cannot be reaped.
    int stop();

private:
    pid_t m_pid = -1;
    int m_answerFd = -1;
    int m_waitStatus = -1; // once reaped; -1 while unknown
};

} // namespace image_decode
