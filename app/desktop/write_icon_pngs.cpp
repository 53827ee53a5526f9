// Build step: writes the program's icon as PNG files for the desktop's icon theme, from
// the same pictures the window shows. Usage: write_icon_pngs FOLDER
// Writes FOLDER/16/glyphcast.png, FOLDER/32/glyphcast.png and FOLDER/48/glyphcast.png;
// the desktop's menus want at least 48 pixels, so that one is the small picture tripled.
#include "res/app_icon.h"

#include <FreeImage.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// pixels: size x size rows from the top, each pixel repeated scale times both ways.
bool WritePng(const std::filesystem::path& file, const std::uint32_t* pixels, int size, int scale) {
    const int side = size * scale;
    FIBITMAP* bitmap =
        FreeImage_Allocate(side, side, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    if (bitmap == nullptr) {
        return false;
    }
    for (int y = 0; y < side; ++y) {
        // FreeImage keeps rows from the bottom; 0xAARRGGBB is its pixel order in memory.
        auto* row = reinterpret_cast<std::uint32_t*>(FreeImage_GetScanLine(bitmap, side - 1 - y));
        for (int x = 0; x < side; ++x) {
            row[x] = pixels[(y / scale) * size + x / scale];
        }
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const bool saved = !error && FreeImage_Save(FIF_PNG, bitmap, file.c_str(), 0) != FALSE;
    FreeImage_Unload(bitmap);
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    const bool written =
        WritePng(folder / "16" / "glyphcast.png", SmallIconPixels(), kSmallIconSize, 1) &&
        WritePng(folder / "32" / "glyphcast.png", LargeIconPixels(), kLargeIconSize, 1) &&
        WritePng(folder / "48" / "glyphcast.png", SmallIconPixels(), kSmallIconSize, 3);
    if (!written) {
        std::fprintf(stderr, "cannot write the icons into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
