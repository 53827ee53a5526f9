#include "platform/image_decode/helper_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace image_decode {
namespace {

// A socket pair whose ends are both above the descriptors that the child gets, so that the
// child's dup2 always makes a fresh, inheritable copy; both ends close on exec. A socket,
// not a pipe: the picture's memory file travels as a descriptor. Packets keep the
// answer's messages apart, each with the descriptors sent with it.
bool MakeAnswerSocket(int& ourFd, int& childFd) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) {
        return false;
    }
    for (int& fd : fds) {
        if (fd <= kHelperAnswerFd) {
            const int moved = fcntl(fd, F_DUPFD_CLOEXEC, kHelperAnswerFd + 1);
            close(fd);
            fd = moved;
        }
    }
    ourFd = fds[0];
    childFd = fds[1];
    if (ourFd < 0 || childFd < 0) {
        close(ourFd);
        close(childFd);
        return false;
    }
    return true;
}

std::vector<char*> PointersTo(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (const std::string& text : strings) {
        pointers.push_back(const_cast<char*>(text.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& args, int childFd) {
    std::vector<std::string> arguments{program};
    arguments.insert(arguments.end(), args.begin(), args.end());
    std::vector<char*> argv = PointersTo(arguments);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, childFd, kHelperAnswerFd);
    posix_spawn_file_actions_addclosefrom_np(&actions, kHelperAnswerFd + 1);

    // The child starts with default signal handling and nothing blocked, whatever the
    // calling thread has set up.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

} // namespace

HelperProcess::HelperProcess(const std::string& program, const std::vector<std::string>& args) {
    int childFd = -1;
    if (!MakeAnswerSocket(m_answerFd, childFd)) {
        return;
    }
    m_pid = Spawn(program, args, childFd);
    // Only the child may hold its end, so its exit ends the answer.
    close(childFd);
}

HelperProcess::~HelperProcess() {
    stop();
    if (m_answerFd >= 0) {
        close(m_answerFd);
    }
}

int HelperProcess::waitForEnd(Clock::time_point deadline) {
    // A descriptor for the child wakes us the moment it ends; where the kernel has none,
    // short sleeps do.
    const int exitFd = m_pid > 0 ? static_cast<int>(syscall(SYS_pidfd_open, m_pid, 0)) : -1;
    auto pause = std::chrono::microseconds(50);
    while (m_pid > 0) {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            m_waitStatus = status;
            break;
        }
        const auto now = Clock::now();
        if (done < 0 || now >= deadline) {
            break;
        }
        if (exitFd >= 0) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
            pollfd entry{exitFd, POLLIN, 0};
            poll(&entry, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        } else {
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds(2000));
        }
    }
    if (exitFd >= 0) {
        close(exitFd);
    }
    return stop();
}

int HelperProcess::stop() {
    if (m_pid <= 0) {
        return m_waitStatus;
    }
    // A helper that has begun to exit keeps its own status: the kill no longer reaches it.
    kill(m_pid, SIGKILL);
    int status = -1;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    m_waitStatus = status;
    return status;
}

} // namespace image_decode
