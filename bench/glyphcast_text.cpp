// Converts an image file into text art on standard output, the way the program's
// conversion does. Usage: glyphcast_text IMAGE [TEXT_HEIGHT [THRESHOLD]]
// Standard error gets the kernel set matching runs on, as "kernels: NAME", then the grid
// size as COLSxROWS.
#include "engine/convert_thread.h"
#include "engine/glyph_set.h"
#include "engine/match_kernels.h"
#include "platform/fip_win_image.h"
#include "text_host.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s IMAGE [TEXT_HEIGHT [THRESHOLD]]\n", argv[0]);
        return 2;
    }
    const int height = argc > 2 ? std::atoi(argv[2]) : 9;
    const double threshold = argc > 3 ? std::atof(argv[3]) : 0.3;
    if (height < 1 || height > 200) {
        std::fprintf(stderr, "text height must be 1 to 200\n");
        return 2;
    }
    fipWinImage grey;
    if (!grey.load(argv[1])) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    fipWinImage color(grey);
    if (!grey.convertToGrayscale() || !color.convertTo32Bits()) {
        std::fprintf(stderr, "cannot convert %s\n", argv[1]);
        return 1;
    }
    std::fprintf(stderr, "kernels: %s\n", match_kernels::BestKernels().name);
    CGlyphSet glyphs;
    glyphs.Build(height);
    TextHost host(threshold);
    host.m_pGlyphSet = &glyphs;
    host.m_pGreyImage = &grey;
    host.m_pColorImage = &color;
    ConvertThreadProc(&host);

    std::fprintf(stderr, "%dx%d\n", host.m_nCols, host.m_nRows);
    for (int r = 0; r < host.m_nRows; ++r) {
        std::fwrite(host.m_pCharGrid + static_cast<size_t>(r) * host.m_nCols, 1, host.m_nCols,
                    stdout);
        std::fputc('\n', stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
