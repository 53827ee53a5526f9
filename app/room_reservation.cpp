#include "app/room_reservation.h"

#include <cerrno>
#include <cstdint>
#include <limits>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// A write past the limit fails halfway, with the file already changed.
bool WithinFileSizeLimit(std::size_t size) {
    rlimit limit{};
    return getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
           (limit.rlim_cur == RLIM_INFINITY || size <= limit.rlim_cur);
}

// Where the file system sets nothing aside, the room it reports free must hold what the
// content adds past the old end.
bool RoomShownFor(int fd, const struct stat& old, std::size_t size) {
    const auto oldSize = static_cast<std::uintmax_t>(old.st_size);
    if (size <= oldSize) {
        return true;
    }
    struct statvfs fs {};
    if (fstatvfs(fd, &fs) != 0 || fs.f_frsize == 0) {
        return false;
    }
    const auto blocks = [&fs](std::uintmax_t bytes) {
        return (bytes + fs.f_frsize - 1) / fs.f_frsize;
    };
    return blocks(size) - blocks(oldSize) <= fs.f_bavail;
}

// A claim that failed halfway may keep the blocks it got past the end (ext4 does). Cutting
// the file at its own length gives them back without changing a byte.
void GiveBackPartOfAClaim(int fd, const struct stat& old) {
    struct stat now {};
    if (fstat(fd, &now) == 0 && now.st_blocks > old.st_blocks) {
        ftruncate(fd, old.st_size);
    }
}

} // namespace

bool ReserveRoom(int fd, std::size_t size) {
    struct stat old {};
    if (fstat(fd, &old) != 0 || !WithinFileSizeLimit(size) ||
        size > static_cast<std::uintmax_t>(std::numeric_limits<off_t>::max())) {
        return false;
    }
    if (size == 0) {
        return true;
    }
    // Not posix_fallocate: where the file system cannot set blocks aside, glibc's falls back
    // to writing them. FALLOC_FL_KEEP_SIZE leaves the file's end where it is, so a claim
    // that fails halfway changes no byte either.
    int claimed = 0;
    do {
        claimed = fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
    } while (claimed != 0 && errno == EINTR);
    if (claimed == 0) {
        return true;
    }
    if (errno == EOPNOTSUPP || errno == ENOSYS) {
        return RoomShownFor(fd, old, size);
    }
    GiveBackPartOfAClaim(fd, old);
    return false;
}
