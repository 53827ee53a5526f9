// Splits a path into drive, folder, base name and extension by this platform's rules:
// there is no drive; the folder runs up to and including the last '/'; the extension is
// the last '.' of the file name and what follows (a leading dot marks a hidden file, not an
// extension). Each part is cut to fit its buffer, always terminated.
#pragma once

#include <cstddef>

// Size of each part's buffer; as large as the statistics text, so no part of a path read
// from it is ever cut.
constexpr std::size_t kPathPartSize = 2048;

// Each out-pointer may be null when that part is not wanted; non-null ones must hold
// kPathPartSize bytes.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
