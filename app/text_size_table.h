// Character heights of the eight glyph sets, indexed by the text-size slider position.
#pragma once

constexpr int kTextSizeCount = 8;

extern const int TextSizeTable[kTextSizeCount];
