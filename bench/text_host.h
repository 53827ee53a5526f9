// A host without windows for the text tool: no progress bar, no Cancel and no output pane,
// so the worker only fills the grids; its message goes to standard error.
#pragma once

#include "engine/conversion_host.h"

#include <cstdio>

class TextHost : public CConversionHost {
public:
    int ShowWorkerMessage(LPCSTR lpszText) override {
        std::fprintf(stderr, "%s\n", lpszText);
        return 1;
    }
    void SetProgressPos(int) override {}
    BOOL IsCancelRequested() override { return FALSE; }
    void ClearOutputImage() override {}
    void CreateBlankOutputImage(int, int) override {}
    void InvalidateOutputPane() override {}
    fipWinImage* GetOutputImage() override { return nullptr; }
};
