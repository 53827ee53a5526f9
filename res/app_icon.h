// The program's icon: a letter G over a line of dots on a dark square.
#pragma once

#include <cstdint>

constexpr int kSmallIconSize = 16;
constexpr int kLargeIconSize = 32;

// Rows from the top, pixels 0xAARRGGBB.
const std::uint32_t* SmallIconPixels();
const std::uint32_t* LargeIconPixels();
