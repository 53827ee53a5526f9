// The conversion worker: reads the settings from its host, matches every cell, draws the
// art into the host's output pane and leaves the character and colour grids in the host.
#pragma once

#include "engine/conversion_host.h"

// Thread procedure; pParam is the CConversionHost. Returns 0 after a conversion, completed
// or cancelled, and (UINT)-1 when no character is selected.
UINT ConvertThreadProc(LPVOID pParam);

// Moves the progress bar to fraction x 100 (truncated) and returns the cancel flag.
int ReportProgress(CConversionHost* pHost, float fraction);

extern const char kNoCharactersMessage[];
