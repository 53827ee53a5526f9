// Runs a save in a forked child as the user who saves, so that the file system's rights are
// checked as they are for a real user even when the suite runs as root: the child drops to
// `nobody` then. Run by an ordinary user, the child stays that user.
#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

struct SaverUser {
    uid_t uid = 0;
    gid_t gid = 0;
    bool dropsPrivileges = false; // the suite runs as root and the child as nobody
};

// The user who saves; nullopt when the suite runs as root and there is no `nobody`.
std::optional<SaverUser> FindSaverUser();

// Makes the calling process saver when saver drops privileges: no more groups, then its
// group and user. False when that fails.
bool BecomeSaver(const SaverUser& saver);

// How a child ended.
struct ChildEnd {
    bool answered = false; // it wrote its answer and exited
    std::string answer;
    std::string how; // "answered", "killed by signal 25", "timed out", ...
};

// Runs work in a forked child as saver and returns what it wrote. The child does plain work
// and ends with _exit, as the child of a process that may have threads must; a child that
// outlives timeoutMs is killed.
ChildEnd RunAsSaver(const SaverUser& saver, std::string (*work)(const void*), const void* arg,
                    int timeoutMs = 30000);

// The same with a lambda, whose captures the child sees as they were at the fork.
template <typename Work>
ChildEnd RunAsSaver(const SaverUser& saver, const Work& work, int timeoutMs = 30000) {
    return RunAsSaver(
        saver, [](const void* w) { return (*static_cast<const Work*>(w))(); }, &work, timeoutMs);
}
