// A small file system for the tests of a full disk, mounted in the calling process's own
// mount namespace so that nothing of it shows outside that process. Needs root.
#pragma once

#include <string>

// Mounts a file system of type at folder: "tmpfs" of 64 KiB, "ramfs", or "ext4" of 4 MiB
// (no blocks kept for root) on a loop device over an image file beside folder. Returns why
// it could not, or an empty string once mounted; the new file system's root is empty.
std::string MountSmallFileSystem(const std::string& type, const std::string& folder);
