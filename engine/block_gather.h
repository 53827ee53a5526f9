// Copies an image block into the layout of a glyph copy (row after row, zero padded) and
// sums its bytes and their squares on the way.
#pragma once

#include "engine/block_statistics.h"

// The width x height block whose top-left pixel is pTopLeft, into block (length bytes, a
// multiple of 16, at least width x height); the bytes beyond the pixels are zero.
BlockMoments GatherBlock(const BYTE* pTopLeft, int nPitch, int width, int height, int length,
                         BYTE* block);
