// Writing the art to disk: the character grid as text, the art image in the format that
// the chosen name's extension names. Both build the whole content in memory first, so a
// content that cannot be made leaves the target as it was.
#pragma once

#include "platform/win_types.h"

class fipImage;

// rows lines of cols bytes each, every line ended by CR LF. False on any error.
bool WriteArtText(const char* path, const BYTE* grid, int cols, int rows);

// Saves image (expected at 24 bits per pixel) with default options in the format of path's
// extension. False when that format cannot take it or the file cannot be written; a format
// that cannot take it creates no file and leaves an existing one as it was.
bool SaveArtImage(fipImage& image, const char* path);
