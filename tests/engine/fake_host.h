// A stand-in for the main dialog while the worker runs: a progress bar with a cancel flag,
// an output pane and the worker's messages, all recorded for the test to inspect.
#pragma once

#include "engine/conversion_host.h"
#include "platform/fip_win_image.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FakeHost : public CConversionHost {
public:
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

    // Colour of output pixel (x, y), y from the top, as 0x00BBGGRR.
    COLORREF OutputPixel(int x, int y) const {
        const BYTE* row = output->getScanLine(output->getHeight() - 1 - y);
        return RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    }

    static constexpr BYTE kUntouched = 0x55;

    std::vector<int> positions;
    int cancelFromReport = 0; // the cancel flag goes up with this report (1 = the first)
    std::atomic<bool> cancel{false};
    std::vector<std::string> messages;
    std::vector<std::string> paneCalls;
    unsigned blankBitsPerPixel = 32;
    bool handOutNoImage = false;
    std::mutex outputMutex;
    std::unique_ptr<fipWinImage> output;
};
