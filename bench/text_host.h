// A host without windows for the text tool: every printable character checked, a fixed
// threshold, no progress bar and no output pane, so the worker only fills the grids.
#pragma once

#include "engine/conversion_host.h"

#include <cstdio>

class TextHost : public CConversionHost {
public:
    explicit TextHost(double threshold) {
        std::snprintf(m_szThreshold, sizeof(m_szThreshold), "%.3f", threshold);
    }
    ~TextHost() override {
        delete[] m_pCharGrid;
        delete[] m_pColorGrid;
    }

    // Items are the codes themselves, 32 to 126.
    HTREEITEM GetNextCharItem(HTREEITEM hItem, UINT nCode) override {
        const auto code = nCode == 0 ? 32 : reinterpret_cast<DWORD_PTR>(hItem) + 1;
        return code <= 126 ? reinterpret_cast<HTREEITEM>(code) : nullptr;
    }
    DWORD_PTR GetCharItemData(HTREEITEM hItem) override {
        return reinterpret_cast<DWORD_PTR>(hItem);
    }
    BOOL GetCharItemCheck(HTREEITEM) override { return TRUE; }
    int GetThresholdText(LPSTR lpszBuffer, int nMaxCount) override {
        return std::snprintf(lpszBuffer, nMaxCount, "%s", m_szThreshold);
    }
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

private:
    char m_szThreshold[32];
};
