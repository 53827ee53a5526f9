// One conversion as the worker is handed it: the two working copies of a picture, a job
// made from them with the dialog's starting choices (every printable character, threshold
// 0.300) and, once run, the grids that the worker left.
#pragma once

#include "engine/convert_thread.h"
#include "platform/fip_win_image.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class TestConversion {
public:
    TestConversion(const CGlyphSet* pGlyphSet, const fipImage& picture, ArtMode mode)
        : grey(picture), color(picture) {
        grey.convertToGrayscale();
        color.convertTo32Bits();
        run.job = MakeConversionJob(&grey, &color, pGlyphSet);
        std::fill(run.job.selection.begin() + 32, run.job.selection.begin() + 127, 1);
        run.job.threshold = 0.3;
        run.job.artMode = mode;
    }
    // The job reads the copies' pixels in place.
    TestConversion(const TestConversion&) = delete;
    TestConversion& operator=(const TestConversion&) = delete;

    ConversionJob& Job() { return run.job; }
    // Only the characters in codes are selected.
    void Select(const std::string& codes) {
        run.job.selection = {};
        for (char code : codes) {
            run.job.selection[static_cast<BYTE>(code)] = 1;
        }
    }

    UINT Run(CConversionHost& host) {
        run.pHost = &host;
        return ConvertThreadProc(&run);
    }

    int Cols() const { return run.grids ? run.grids->nCols : 0; }
    int Rows() const { return run.grids ? run.grids->nRows : 0; }
    // The grids as the worker left them; empty when it left none.
    std::string CharGrid() const {
        return run.grids ? std::string(reinterpret_cast<const char*>(run.grids->pCharGrid.get()),
                                       static_cast<size_t>(Cols()) * Rows())
                         : std::string();
    }
    std::vector<DWORD> ColorGrid() const {
        return run.grids ? std::vector<DWORD>(run.grids->pColorGrid.get(),
                                              run.grids->pColorGrid.get() + Cols() * Rows())
                         : std::vector<DWORD>();
    }

    fipImage grey;  // 8 bits per pixel
    fipImage color; // 32 bits per pixel
    ConversionRun run;
};

// A 24-bit picture whose pixel (x, y), y from the top, is paint(x, y) as 0x00BBGGRR.
inline fipImage MakePicture(int width, int height, const std::function<COLORREF(int, int)>& paint) {
    fipImage image(FIT_BITMAP, width, height, 24);
    for (int y = 0; y < height; ++y) {
        BYTE* row = image.getScanLine(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const COLORREF color = paint(x, y);
            row[3 * x] = GetBValue(color);
            row[3 * x + 1] = GetGValue(color);
            row[3 * x + 2] = GetRValue(color);
        }
    }
    return image;
}
