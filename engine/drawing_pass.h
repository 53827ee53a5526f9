// The second pass of a conversion: the character grid, and the art drawn into the output
// image in the job's art mode.
#pragma once

#include "engine/conversion_job.h"

class fipWinImage;

// Turns pMatchGrid into pCharGrid (spaces where no character was placed) and draws the
// art straight into pOutput, which must be W x H at 32 bits per pixel with rows of 4W
// bytes (otherwise no pixel is written), writing every one of its pixels. Bands of rows are
// drawn on the job's threads. Progress runs from 0.5 after each row; once a report returns
// the cancel, the art is painted white and the rows left only fill the grid.
void RunDrawingPass(const ConversionJob& job, int* pMatchGrid, BYTE* pCharGrid,
                    const DWORD* pColorGrid, fipWinImage* pOutput, const ProgressReporter& report);
