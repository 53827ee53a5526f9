// The test host with an output pane that keeps its image between conversions of one size,
// so the benchmarks time the conversion and not the pane's first touch of fresh memory.
#pragma once

#include "tests/engine/fake_host.h"

#include <cstring>

class ReusingPaneHost : public FakeHost {
public:
    void ClearOutputImage() override {}
    void CreateBlankOutputImage(int nWidth, int nHeight) override {
        if (!output || static_cast<int>(output->getWidth()) != nWidth ||
            static_cast<int>(output->getHeight()) != nHeight) {
            FakeHost::CreateBlankOutputImage(nWidth, nHeight);
            return;
        }
        if (fillsBlank) {
            std::memset(output->accessPixels(), 0xFF,
                        static_cast<size_t>(output->getScanWidth()) * output->getHeight());
        }
    }

    // Whether a blank image handed out again is filled white first, as the pane does today;
    // the worker writes every pixel of it either way.
    bool fillsBlank = true;
};
