// Putting a saved file's whole content in place of what the user chose to save to, by the
// rules careful desktop programs follow: the file system's rights decide what may be
// written, and a replaced file keeps its identity.
#pragma once

#include <cstddef>

#include <sys/stat.h>

// Writes the size bytes at data to path and returns whether they all reached it.
// - The user's right to write is checked by opening for writing: a file the user may not
//   write, or a new file in a folder the user may not write, is refused and nothing changes.
// - Only regular files are written: a folder, FIFO or device is refused without being opened.
// - A symbolic link is written through; a dangling one has its target created.
// - An existing file is replaced by renaming a complete new file over it when that keeps its
//   identity (see RenameKeepsIdentity), so a failure leaves it whole. Otherwise it is written
//   in place, once the file-size limit and the disk have room for the whole new content: a
//   refusal leaves it as it was, and only a failure of that write itself can damage it.
// - No temporary file and no half-written new file is left behind on failure.
bool ReplaceFileContent(const char* path, const void* data, std::size_t size);

// Whether a new file with the attributes temp, made beside target, may be renamed over it
// without losing more than the old content: other hard links, owner, group, permissions,
// extended attributes (sameAttributes: the new file carries exactly the target's, ACLs and
// security labels among them), or the file system it lives on.
bool RenameKeepsIdentity(const struct stat& target, const struct stat& temp, bool sameAttributes);
