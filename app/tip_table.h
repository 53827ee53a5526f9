// Hover help texts of the main dialog's controls.
#pragma once

constexpr int kTipCount = 28;
constexpr int kTipTextSize = 512;

struct TipEntry {
    int nID;
    char szText[kTipTextSize];
};

extern const TipEntry TipTable[kTipCount];
