/*
 * Reads a descriptor's extended attributes as name-value pairs sorted by name, and sets the user
 * ones or the access ACL on a descriptor. ReadWhole serves the name list and every value: it asks
 * for the size, reads into a buffer of that size and, when the attribute grew in between (ERANGE),
 * tries again, four attempts in all. A file system without extended attributes gives an empty set;
 * any other failed read fails the whole read.
 */
#include "app/file_attributes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/types.h>
#include <sys/xattr.h>

namespace {

constexpr char kAccessAcl[] = "system.posix_acl_access";

// A list or a value read whole: asked for its size, then read; read again should it grow
// in between.
template <typename Read> std::optional<std::string> ReadWhole(Read read) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Size 0 is not read again, as a zero-length buffer would only return the size.
        const ssize_t size = read(nullptr, 0);
        if (size < 0) {
            return std::nullopt;
        }
        std::string bytes(static_cast<std::size_t>(size), '\0');
        const ssize_t got = size == 0 ? 0 : read(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return bytes;
        }
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void Set(int fd, const std::pair<std::string, std::string>& attribute) {
    fsetxattr(fd, attribute.first.c_str(), attribute.second.data(), attribute.second.size(), 0);
}

} // namespace

std::optional<FileAttributes> ReadAttributes(int fd) {
    const std::optional<std::string> names =
        ReadWhole([fd](char* list, std::size_t size) { return flistxattr(fd, list, size); });
    if (!names) {
        return errno == ENOTSUP ? std::optional<FileAttributes>(FileAttributes{}) : std::nullopt;
    }
    FileAttributes attributes;
    // Names come back each ended by a NUL, so "user.a\0user.b\0" steps to two names.
    for (const char* name = names->c_str(); name < names->c_str() + names->size();
         name += std::strlen(name) + 1) {
        const std::optional<std::string> value = ReadWhole(
            [fd, name](char* bytes, std::size_t size) { return fgetxattr(fd, name, bytes, size); });
        if (!value) {
            return std::nullopt;
        }
        attributes.emplace_back(name, *value);
    }
    // Sorted so two reads of the same attributes compare equal.
    std::sort(attributes.begin(), attributes.end());
    return attributes;
}

void CopyUserAttributes(int fd, const FileAttributes& attributes) {
    for (const auto& attribute : attributes) {
        if (attribute.first.rfind("user.", 0) == 0) {
            Set(fd, attribute);
        }
    }
}

void CopyAccessAcl(int fd, const FileAttributes& attributes) {
    for (const auto& attribute : attributes) {
        if (attribute.first == kAccessAcl) {
            Set(fd, attribute);
        }
    }
}
