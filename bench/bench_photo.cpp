// Writes a test picture rescaled to the given size as a JPEG, for timing runs.
// Usage: bench_photo SOURCE TARGET.jpg WIDTH HEIGHT
#include "photo_source.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s SOURCE TARGET.jpg WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    if (width < 1 || height < 1 || width > 20000 || height > 20000) {
        std::fprintf(stderr, "sizes must be 1 to 20000\n");
        return 2;
    }
    fipImage photo =
        MakePhoto(argv[1], static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!photo.isValid() || !photo.save(argv[2], JPEG_QUALITYGOOD)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
