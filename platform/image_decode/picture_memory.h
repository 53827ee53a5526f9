// The decoding helper's large blocks of memory. Once the picture's size is known, every
// block the decoder asks for of at least that size is a memory file of its own, mapped:
// the decoded picture then already lies in a file that the program can map, and no copy
// of it is made. Only the helper links this: it replaces the process's malloc.
#pragma once

#include <cstddef>

#include "platform/image_decode/answer_writer.h"

namespace image_decode::picture_memory {

// From now on, blocks of at least bytes are memory files.
void UseMemoryFilesFrom(std::size_t bytes);

// The memory file of the block that holds address, and address's offset in it: the file
// stays open for the caller when the block is freed. No file when no such block exists.
RowsInMemory TakeFileHolding(const void* address);

} // namespace image_decode::picture_memory
