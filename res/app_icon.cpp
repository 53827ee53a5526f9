/*
 * Builds the program icon's pixel arrays from one 16 x 16 character picture. Each character maps
 * to a fixed colour, and the 32 x 32 version repeats every character as a 2 x 2 block. Each array
 * is made once, on first request.
 */
#include "res/app_icon.h"

#include <array>

namespace {

// One character per pixel of the 16 x 16 picture; the 32 x 32 picture doubles each pixel.
constexpr const char* kPicture[kSmallIconSize] = {
    "################", //
    "#..............#", //
    "#....GGGGGG....#", //
    "#...GGGGGGGG...#", //
    "#..GGG....GG...#", //
    "#..GG..........#", //
    "#..GG...GGGG...#", //
    "#..GG...GGGG...#", //
    "#..GGG....GG...#", //
    "#...GGGGGGGG...#", //
    "#....GGGGGG....#", //
    "#..............#", //
    "#..o.o.o.o.o...#", //
    "#..............#", //
    "#..............#", //
    "################", //
};

// Any other character, such as '.', gives the background colour.
constexpr std::uint32_t ColourOf(char c) {
    switch (c) {
    case '#':
        return 0xFF4A5A70; // frame
    case 'G':
        return 0xFFFFC23D; // the letter
    case 'o':
        return 0xFFB0B8C4; // the dots
    default:
        return 0xFF1E2A38; // background
    }
}

template <int Scale>
std::array<std::uint32_t, kSmallIconSize * kSmallIconSize * Scale * Scale> Draw() {
    constexpr int size = kSmallIconSize * Scale;
    std::array<std::uint32_t, size * size> pixels{};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Integer division maps each output pixel back to the picture; with Scale 2, pixel x
            // 5, y 3 reads row 1, column 2.
            pixels[y * size + x] = ColourOf(kPicture[y / Scale][x / Scale]);
        }
    }
    return pixels;
}

} // namespace

const std::uint32_t* SmallIconPixels() {
    static const auto pixels = Draw<1>();
    return pixels.data();
}

const std::uint32_t* LargeIconPixels() {
    static const auto pixels = Draw<2>();
    return pixels.data();
}
