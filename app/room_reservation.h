// Room on the disk for a content about to be written over a file in place, had before the
// first old byte changes: a write that then runs out of room would leave the file part old,
// part new.
#pragma once

#include <cstddef>

// Whether size bytes may be written over the open file fd from its start: the file-size
// limit allows them and the file system has set aside the blocks they need. A refusal
// leaves every byte of the file as it was.
bool ReserveRoom(int fd, std::size_t size);
