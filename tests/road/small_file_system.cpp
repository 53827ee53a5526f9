/*
 * Mounts a small scratch file system for disk-full tests after moving the process into a private
 * mount namespace, so the mount never reaches the rest of the system. tmpfs and ramfs mount
 * directly by type. ext4 needs a 4 MiB image formatted by mkfs.ext4 and attached to a free loop
 * device. Each failure returns a message naming the step plus the errno text; success returns an
 * empty string.
 */
#include "tests/road/small_file_system.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/loop.h>
#include <sched.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Failed(const char* what) {
    return std::string(what) + ": " + strerror(errno);
}

std::string MakeExt4Image(const std::string& image) {
    const int fd = open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // 4 << 20 is 4 MiB; ftruncate only sets the size and writes no data.
    if (fd < 0 || ftruncate(fd, 4 << 20) != 0) {
        return Failed("no image file");
    }
    close(fd);
    char program[] = "mkfs.ext4";
    char quiet[] = "-q";
    char noRootBlocks[] = "-m0";
    std::string path = image;
    char* argv[] = {program, quiet, noRootBlocks, path.data(), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "mkfs.ext4 did not make a file system";
    }
    return {};
}

// The loop device goes when the mount that holds it goes, with the namespace.
std::string MountExt4(const std::string& folder) {
    const std::string image = folder + ".ext4";
    if (std::string why = MakeExt4Image(image); !why.empty()) {
        return why;
    }
    const int control = open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    const int number = control < 0 ? -1 : ioctl(control, LOOP_CTL_GET_FREE);
    if (number < 0) {
        return Failed("no loop device");
    }
    close(control);
    const std::string device = "/dev/loop" + std::to_string(number);
    const int loop = open(device.c_str(), O_RDWR | O_CLOEXEC);
    // The image is opened separately as the loop device's backing file, handed over by descriptor
    // through LOOP_CONFIGURE.
    const int backing = open(image.c_str(), O_RDWR | O_CLOEXEC);
    loop_config config{};
    config.fd = static_cast<__u32>(backing);
    config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
    if (loop < 0 || backing < 0 || ioctl(loop, LOOP_CONFIGURE, &config) != 0) {
        return Failed("no loop device");
    }
    const bool mounted = mount(device.c_str(), folder.c_str(), "ext4", 0, nullptr) == 0;
    const std::string why = mounted ? std::string() : Failed("no ext4");
    close(backing);
    close(loop);
    if (mounted) {
        // lost+found is removed so that the new root is empty, as MountSmallFileSystem promises.
        rmdir((folder + "/lost+found").c_str());
    }
    return why;
}

} // namespace

std::string MountSmallFileSystem(const std::string& type, const std::string& folder) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return Failed("no mount namespace");
    }
    if (type == "ext4") {
        return MountExt4(folder);
    }
    // Only tmpfs gets a size cap; ramfs is mounted with no options.
    const char* options = type == "tmpfs" ? "size=64k" : nullptr;
    return mount(type.c_str(), folder.c_str(), type.c_str(), 0, options) == 0 ? std::string()
                                                                              : Failed("no mount");
}
