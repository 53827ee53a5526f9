// The first pass of a conversion: every cell's average colour and best character.
#pragma once

#include "engine/conversion_job.h"

// pMatchGrid (all -1 on entry) receives the chosen codes, pColorGrid (all 0 on entry) the
// cells' colours. After each row of cells the progress climbs toward 0.5; a cancel drops
// every match and ends the pass.
void RunMatchingPass(const ConversionJob& job, int* pMatchGrid, DWORD* pColorGrid,
                     const ProgressReporter& report);
