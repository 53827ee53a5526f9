#include "app/replacing_file.h"

#include "app/file_attributes.h"
#include "app/room_reservation.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// O_NONBLOCK: should a FIFO take the checked file's place, opening it never waits for a reader.
constexpr int kOpenForWriting = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

enum class Attempt { Saved, Failed, NotTried };

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, next, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false; // EFBIG under a file-size limit, ENOSPC on a full disk ...
        }
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The content from the start of the file, then cut to its length: an old file's blocks are
// reused first, so a shorter content needs no new room on the disk.
bool WriteContent(int fd, const void* data, std::size_t size) {
    return WriteAll(fd, data, size) && ftruncate(fd, static_cast<off_t>(size)) == 0;
}

// True only when all that was written is on the disk.
bool SyncAndClose(int fd) {
    const bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

// The full path of the file that fd refers to, every link resolved; empty when unknown.
std::string PathOf(int fd) {
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t length = readlink(link, path, sizeof path);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof path) || path[0] != '/') {
        return {};
    }
    return std::string(path, static_cast<std::size_t>(length));
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Gives the new file the target's owner, group, permissions and extended attributes, as far
// as the user may. Attributes that could not be read count as different, so that nothing is
// lost on a guess; so do those the new file got from elsewhere (a folder's default ACL, a
// security label of its own).
bool TakeOverIdentity(int fd, const struct stat& target,
                      const std::optional<FileAttributes>& attributes) {
    struct stat made {};
    if (fstat(fd, &made) != 0) {
        return false;
    }
    if ((made.st_uid != target.st_uid || made.st_gid != target.st_gid) &&
        fchown(fd, target.st_uid, target.st_gid) != 0) {
        return false;
    }
    if (attributes) {
        CopyUserAttributes(fd, *attributes);
    }
    // After the owner: a change of owner clears the set-id bits.
    if (fchmod(fd, target.st_mode & 07777) != 0) {
        return false;
    }
    if (attributes) {
        CopyAccessAcl(fd, *attributes);
    }
    if (fstat(fd, &made) != 0) {
        return false;
    }
    return RenameKeepsIdentity(target, made, attributes && ReadAttributes(fd) == attributes);
}

// The target is still the file that was opened, and nobody put another in its place.
bool StillAt(const std::string& where, const struct stat& target) {
    struct stat now {};
    return lstat(where.c_str(), &now) == 0 && now.st_dev == target.st_dev &&
           now.st_ino == target.st_ino;
}

// The rename is done by now; a folder that refuses to be synced (some file systems do) is
// left as durable as its file system makes it.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

Attempt FillAndRename(int fd, const std::string& temp, const std::string& where,
                      const struct stat& target, const std::optional<FileAttributes>& attributes,
                      const void* data, std::size_t size) {
    if (!TakeOverIdentity(fd, target, attributes)) {
        close(fd);
        return Attempt::NotTried;
    }
    const bool written = WriteAll(fd, data, size);
    if (!SyncAndClose(fd) || !written) {
        return Attempt::Failed; // the old file is untouched
    }
    if (!StillAt(where, target) || rename(temp.c_str(), where.c_str()) != 0) {
        return Attempt::NotTried;
    }
    SyncFolder(FolderOf(where));
    return Attempt::Saved;
}

// A complete new file beside the target, renamed over it. Not tried where that would change
// the file's identity, or where the folder takes no new file: the file is written in place.
Attempt ReplaceByRename(int targetFd, const struct stat& target, const void* data,
                        std::size_t size) {
    const std::string where = PathOf(targetFd);
    if (where.empty()) {
        return Attempt::NotTried;
    }
    std::string temp = FolderOf(where) + "/.glyphcast-save-XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return Attempt::NotTried;
    }
    const Attempt result =
        FillAndRename(fd, temp, where, target, ReadAttributes(targetFd), data, size);
    if (result != Attempt::Saved) {
        unlink(temp.c_str());
    }
    return result;
}

bool ReplaceExisting(const char* path, const void* data, std::size_t size) {
    // Opening for writing is the check of the user's right to change the file.
    const int fd = open(path, kOpenForWriting);
    if (fd < 0) {
        return false;
    }
    struct stat target {};
    if (fstat(fd, &target) != 0 || !S_ISREG(target.st_mode)) {
        close(fd);
        return false;
    }
    const Attempt renamed = ReplaceByRename(fd, target, data, size);
    if (renamed != Attempt::NotTried) {
        close(fd);
        return renamed == Attempt::Saved;
    }
    // In place, the old bytes go as the new ones come: room for all of them first.
    if (!ReserveRoom(fd, size)) {
        close(fd);
        return false;
    }
    const bool written = WriteContent(fd, data, size);
    return SyncAndClose(fd) && written;
}

bool CreateNew(const char* path, const void* data, std::size_t size) {
    // A dangling symbolic link is followed, so that its target is created.
    struct stat link {};
    const bool isLink = lstat(path, &link) == 0 && S_ISLNK(link.st_mode);
    const int fd = open(path, kOpenForWriting | O_CREAT | (isLink ? 0 : O_EXCL), 0666);
    if (fd < 0) {
        return false;
    }
    struct stat made {};
    if (fstat(fd, &made) != 0 || !S_ISREG(made.st_mode)) {
        close(fd);
        return false;
    }
    const std::string where = PathOf(fd);
    const bool written = WriteContent(fd, data, size);
    if (SyncAndClose(fd) && written) {
        return true;
    }
    // No half-written new file stays behind.
    if (!where.empty()) {
        unlink(where.c_str());
    } else if (!isLink) {
        unlink(path);
    }
    return false;
}

} // namespace

bool ReplaceFileContent(const char* path, const void* data, std::size_t size) {
    if (path == nullptr || *path == '\0') {
        return false;
    }
    // The type is known before anything is opened: a FIFO without a reader would block, and
    // a folder or a device never holds a saved file.
    struct stat st {};
    if (stat(path, &st) == 0) {
        return S_ISREG(st.st_mode) && ReplaceExisting(path, data, size);
    }
    return errno == ENOENT && CreateNew(path, data, size);
}

bool RenameKeepsIdentity(const struct stat& target, const struct stat& temp, bool sameAttributes) {
    return target.st_nlink == 1 && sameAttributes && temp.st_dev == target.st_dev &&
           temp.st_uid == target.st_uid && temp.st_gid == target.st_gid &&
           (temp.st_mode & 07777) == (target.st_mode & 07777);
}
