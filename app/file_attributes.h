// A file's extended attributes, as a save that replaces the file must carry them over: read
// whole, copied where the owner may set them, compared.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Names with their values, sorted by name.
using FileAttributes = std::vector<std::pair<std::string, std::string>>;

// Every attribute of the open file fd that this process may see, security labels included:
// an empty set where the file system keeps none, nullopt when they cannot all be read.
std::optional<FileAttributes> ReadAttributes(int fd);

// Sets on fd the attributes of the user namespace. A failure shows when the sets are compared.
void CopyUserAttributes(int fd, const FileAttributes& attributes);

// Sets on fd the access ACL among attributes, if there is one. Call it after fchmod, which
// rewrites an ACL's mask.
void CopyAccessAcl(int fd, const FileAttributes& attributes);
