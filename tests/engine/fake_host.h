// A stand-in for the main dialog: a character tree, a threshold box, a progress bar with a
// cancel flag and an output pane, all recorded for the test to inspect.
#pragma once

#include "engine/conversion_host.h"
#include "engine/glyph_set.h"
#include "platform/fip_win_image.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class FakeHost : public CConversionHost {
public:
    // The tree holds the 95 printable codes, all checked.
    FakeHost(CGlyphSet* pGlyphSet, const fipImage& input, int nArtMode) {
        for (int code = 32; code <= 126; ++code) {
            tree.push_back({code, true});
        }
        m_pGlyphSet = pGlyphSet;
        m_pGreyImage = new fipWinImage;
        m_pColorImage = new fipWinImage;
        *m_pGreyImage = input;
        *m_pColorImage = input;
        m_pGreyImage->convertToGrayscale();
        m_pColorImage->convertTo32Bits();
        m_nArtMode = nArtMode;
    }
    ~FakeHost() override {
        delete[] m_pCharGrid;
        delete[] m_pColorGrid;
        delete m_pGreyImage;
        delete m_pColorImage;
    }

    void CheckOnly(const std::string& codes) {
        for (auto& item : tree) {
            item.second = codes.find(static_cast<char>(item.first)) != std::string::npos;
        }
    }

    HTREEITEM GetNextCharItem(HTREEITEM hItem, UINT nCode) override {
        const size_t next = nCode == 0 ? 0 : Index(hItem) + 1;
        return next < tree.size() ? reinterpret_cast<HTREEITEM>(next + 1) : nullptr;
    }
    DWORD_PTR GetCharItemData(HTREEITEM hItem) override { return tree[Index(hItem)].first; }
    BOOL GetCharItemCheck(HTREEITEM hItem) override { return tree[Index(hItem)].second; }

    int GetThresholdText(LPSTR lpszBuffer, int nMaxCount) override {
        std::strncpy(lpszBuffer, threshold.c_str(), nMaxCount - 1);
        lpszBuffer[nMaxCount - 1] = '\0';
        return static_cast<int>(std::strlen(lpszBuffer));
    }

    int ShowWorkerMessage(LPCSTR lpszText) override {
        messages.emplace_back(lpszText);
        return 1;
    }

    void SetProgressPos(int nPos) override {
        positions.push_back(nPos);
        if (cancelFromReport > 0 && static_cast<int>(positions.size()) >= cancelFromReport) {
            cancel = true;
        }
    }
    BOOL IsCancelRequested() override { return cancel.load(std::memory_order_relaxed); }

    void ClearOutputImage() override {
        paneCalls.push_back("clear");
        std::lock_guard<std::mutex> lock(outputMutex);
        output.reset();
    }
    void CreateBlankOutputImage(int nWidth, int nHeight) override {
        paneCalls.push_back("create " + std::to_string(nWidth) + "x" + std::to_string(nHeight));
        auto image = std::make_unique<fipWinImage>(FIT_BITMAP, nWidth, nHeight, blankBitsPerPixel);
        if (image->isValid()) {
            std::memset(image->accessPixels(), kUntouched,
                        static_cast<size_t>(image->getScanWidth()) * image->getHeight());
        }
        std::lock_guard<std::mutex> lock(outputMutex);
        output = std::move(image);
    }
    void InvalidateOutputPane() override { paneCalls.push_back("invalidate"); }
    fipWinImage* GetOutputImage() override {
        paneCalls.push_back("get");
        std::lock_guard<std::mutex> lock(outputMutex);
        return handOutNoImage ? nullptr : output.get();
    }

    // Cells as they stand in the grids.
    std::string CharGrid() const {
        return m_pCharGrid ? std::string(reinterpret_cast<const char*>(m_pCharGrid),
                                         static_cast<size_t>(m_nCols) * m_nRows)
                           : std::string();
    }
    std::vector<DWORD> ColorGrid() const {
        return m_pColorGrid ? std::vector<DWORD>(m_pColorGrid, m_pColorGrid + m_nCols * m_nRows)
                            : std::vector<DWORD>();
    }

    // Colour of output pixel (x, y), y from the top, as 0x00BBGGRR.
    COLORREF OutputPixel(int x, int y) const {
        const BYTE* row = output->getScanLine(output->getHeight() - 1 - y);
        return RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    }

    static constexpr BYTE kUntouched = 0x55;

    std::vector<std::pair<int, bool>> tree;
    std::string threshold = "0.300";
    std::vector<int> positions;
    int cancelFromReport = 0; // the cancel flag goes up with this report (1 = the first)
    std::atomic<bool> cancel{false};
    std::vector<std::string> messages;
    std::vector<std::string> paneCalls;
    unsigned blankBitsPerPixel = 32;
    bool handOutNoImage = false;
    std::mutex outputMutex;
    std::unique_ptr<fipWinImage> output;

private:
    static size_t Index(HTREEITEM hItem) { return reinterpret_cast<size_t>(hItem) - 1; }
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
