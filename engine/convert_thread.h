// The conversion worker: matches every cell of its job, draws the art into its host's
// output pane and leaves the character and colour grids in its run.
#pragma once

#include "engine/conversion_host.h"
#include "engine/conversion_job.h"

#include <memory>
#include <optional>

// What a conversion leaves: nCols x nRows cells, row by row from the top-left one.
struct ConversionGrids {
    int nCols = 0;
    int nRows = 0;
    std::unique_ptr<BYTE[]> pCharGrid;   // each cell's character, a space where none was placed
    std::unique_ptr<DWORD[]> pColorGrid; // each cell's average colour, 0x00BBGGRR
};

// The worker's thread parameter. The job and host are set before the worker starts; the
// grids are set by the worker after a conversion and read once it has ended.
struct ConversionRun {
    ConversionJob job;
    CConversionHost* pHost = nullptr;
    std::optional<ConversionGrids> grids;
};

// Thread procedure; pParam is the ConversionRun. Returns 0 after a conversion, completed or
// cancelled, and (UINT)-1 when the job selects no character: then it only shows the message
// and leaves no grids.
UINT ConvertThreadProc(LPVOID pParam);

// Moves the progress bar to fraction x 100 (truncated) and returns the cancel flag.
int ReportProgress(CConversionHost* pHost, float fraction);

extern const char kNoCharactersMessage[];
