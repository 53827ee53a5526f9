/*
 * Forks a child that drops to the saver's user, runs a function, and streams its string answer
 * back through a pipe that the parent drains under a deadline. The parent then reaps the child and
 * turns its wait status into a short description. Only a child that finished in time with exit
 * status 0 counts as answered. Exit codes 120 and 121 mark a failed drop of privileges and a
 * failed write of the answer.
 */
#include "tests/road/saver_child.h"

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void RunChild(const SaverUser& saver, std::string (*work)(const void*),
                           const void* arg, int answerFd) {
    if (!BecomeSaver(saver)) {
        _exit(120);
    }
    const std::string answer = work(arg);
    const char* next = answer.data();
    std::size_t left = answer.size();
    while (left > 0) {
        // The loop is needed because write on a pipe may take only part of the answer at a time.
        const ssize_t written = write(answerFd, next, left);
        if (written <= 0) {
            _exit(121);
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    _exit(0);
}

// Reads until the child closes its end, or until the deadline; false on the deadline.
bool ReadAnswer(int fd, int timeoutMs, std::string& answer) {
    // The deadline is absolute, so retries after EINTR and repeated reads all share one budget
    // instead of each starting a new one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        // A negative remainder becomes 0, so a late poll returns at once and the call reports the
        // deadline.
        const int polled = poll(&ready, 1, static_cast<int>(left.count() > 0 ? left.count() : 0));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            return false;
        }
        char buffer[512];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // A read of 0 means every write end is closed; that happens at the child's _exit only
        // because the parent has closed its own copy.
        if (got <= 0) {
            return true;
        }
        answer.append(buffer, static_cast<std::size_t>(got));
    }
}

std::string Describe(int status) {
    if (WIFSIGNALED(status)) {
        return "killed by signal " + std::to_string(WTERMSIG(status));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        return "exited with " + std::to_string(WEXITSTATUS(status));
    }
    return "answered";
}

} // namespace

std::optional<SaverUser> FindSaverUser() {
    if (geteuid() != 0) {
        return SaverUser{geteuid(), getegid(), false};
    }
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) {
        return std::nullopt;
    }
    return SaverUser{nobody->pw_uid, nobody->pw_gid, true};
}

bool BecomeSaver(const SaverUser& saver) {
    // setgroups runs first, while the process is still root; after setuid it could no longer clear
    // the supplementary groups.
    return !saver.dropsPrivileges ||
           (setgroups(0, nullptr) == 0 && setgid(saver.gid) == 0 && setuid(saver.uid) == 0);
}

ChildEnd RunAsSaver(const SaverUser& saver, std::string (*work)(const void*), const void* arg,
                    int timeoutMs) {
    int fds[2];
    // O_CLOEXEC keeps both pipe ends out of any program that either process later execs.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return {false, {}, "no pipe"};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        RunChild(saver, work, arg, fds[1]);
    }
    // The parent must close its write end, or ReadAnswer would never see end of file.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return {false, {}, "no fork"};
    }
    ChildEnd end;
    const bool inTime = ReadAnswer(fds[0], timeoutMs, end.answer);
    close(fds[0]);
    if (!inTime) {
        // Only a late child is killed; waitpid then reaps it in every case, so no zombie is left.
        kill(pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    end.how = inTime ? Describe(status) : "timed out";
    end.answered = inTime && end.how == "answered";
    return end;
}
