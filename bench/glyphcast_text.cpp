// Converts an image file into text art on standard output, the way the program's
// conversion does. Usage: glyphcast_text IMAGE [TEXT_HEIGHT [THRESHOLD]]
// Standard error gets the kernel set matching runs on, as "kernels: NAME", then the grid
// size as COLSxROWS.
#include "engine/convert_thread.h"
#include "engine/glyph_set.h"
#include "engine/match_kernels.h"
#include "platform/fip_win_image.h"
#include "text_host.h"

#include <algorithm>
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
    TextHost host;
    ConversionRun run;
    run.job = MakeConversionJob(&grey, &color, &glyphs);
    run.pHost = &host;
    // Every printable character, as the dialog starts out.
    std::fill(run.job.selection.begin() + 32, run.job.selection.begin() + 127, 1);
    run.job.threshold = threshold;
    ConvertThreadProc(&run);

    const int cols = run.grids ? run.grids->nCols : 0;
    const int rows = run.grids ? run.grids->nRows : 0;
    std::fprintf(stderr, "%dx%d\n", cols, rows);
    for (int r = 0; r < rows; ++r) {
        std::fwrite(run.grids->pCharGrid.get() + static_cast<size_t>(r) * cols, 1, cols, stdout);
        std::fputc('\n', stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
