// Writing the art to disk: the character grid as text, the art image in the format that
// the chosen name's extension names. Both replace the target only when fully written.
#pragma once

#include "platform/win_types.h"

class fipImage;

// rows lines of cols bytes each, every line ended by CR LF. False on any error.
bool WriteArtText(const char* path, const BYTE* grid, int cols, int rows);

// Saves image (expected at 24 bits per pixel) with default options in the format of path's
// extension. False when that format cannot take it or the file cannot be written; then no
// file is created and an existing one is left as it was.
bool SaveArtImage(fipImage& image, const char* path);
