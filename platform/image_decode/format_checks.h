// Checks of a picture file's own structure, for faults that the image library's readers
// pass over silently and turn into a made-up picture. Each reads the file from its start.
#pragma once

#include <FreeImage.h>

#include <cstdio>

namespace image_decode {

// The portable pixmap family, text and binary.
bool IsPortablePictureFormat(FREE_IMAGE_FORMAT fif);

// Whether the file, of format fif, passes its format's check (formats without one pass).
bool PassesFormatCheck(FREE_IMAGE_FORMAT fif, std::FILE* file);

// Portable pixmaps: header numbers are plain decimals within the format's ranges; a binary
// raster starts after exactly one blank, fits the file and holds no sample above the
// maximum the header gives.
bool IsSoundPortablePicture(std::FILE* file);

// GIF: the first image's codes start at a width that a pixel index can have.
bool IsSoundGif(std::FILE* file);

// Icons: the first icon's bitmap is stored uncompressed (or is a PNG).
bool IsSoundIcon(std::FILE* file);

// XPM: rows as wide as the header says, each pixel naming a colour the file defines.
bool IsSoundXpm(std::FILE* file);

} // namespace image_decode
