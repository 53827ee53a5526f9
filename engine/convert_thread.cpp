/*
 * Runs one conversion on the worker thread. It checks that some character is selected and
 * allocates the match, colour and character grids, then runs the matching pass. Next it has the
 * host replace the output image with a blank one, runs the drawing pass into it and hands the
 * character and colour grids to the ConversionRun. The match grid is freed when the procedure
 * returns.
 */
#include "engine/convert_thread.h"
#include "engine/drawing_pass.h"
#include "engine/matching_pass.h"

#include <algorithm>
#include <memory>
#include <new>

const char kNoCharactersMessage[] =
    "No Characters Have Been Selected!  Please click Select All or manually check some "
    "characters to be used to generate the artwork.";

namespace {

bool HasSelection(const CharSelection& selection) {
    return std::any_of(selection.begin(), selection.end(), [](BYTE entry) { return entry != 0; });
}

// The worker's three grids, made before anything is written, so that a lack of memory
// ends in a conversion without cells rather than in a crash.
struct Grids {
    // Nothrow allocation leaves a null pointer on failure instead of throwing; Complete then
    // reports the set as unusable.
    explicit Grids(size_t nCells)
        : match(new (std::nothrow) int[nCells]), colors(new (std::nothrow) DWORD[nCells]),
          chars(new (std::nothrow) BYTE[nCells]) {
        if (Complete()) {
            std::fill_n(match.get(), nCells, -1);
            std::fill_n(colors.get(), nCells, 0);
            std::fill_n(chars.get(), nCells, ' ');
        }
    }
    bool Complete() const { return match && colors && chars; }

    std::unique_ptr<int[]> match;
    std::unique_ptr<DWORD[]> colors;
    std::unique_ptr<BYTE[]> chars;
};

} // namespace

int ReportProgress(CConversionHost* pHost, float fraction) {
    // Truncates toward zero: a fraction of 0.756 moves the bar to 75.
    pHost->SetProgressPos(static_cast<int>(static_cast<double>(fraction) * 100.0));
    return pHost->IsCancelRequested() ? 1 : 0;
}

UINT ConvertThreadProc(LPVOID pParam) {
    auto* pRun = static_cast<ConversionRun*>(pParam);
    CConversionHost* pHost = pRun->pHost;
    if (!HasSelection(pRun->job.selection)) {
        pHost->ShowWorkerMessage(kNoCharactersMessage);
        return static_cast<UINT>(-1);
    }

    // The job as this run has it: without memory for the grids it goes on without cells.
    ConversionJob job = pRun->job;
    auto grids = std::make_unique<Grids>(static_cast<size_t>(job.nCols) * job.nRows);
    if (!grids->Complete()) {
        job.nCols = job.nRows = 0;
        // An empty set replaces the partial one, freeing whatever was allocated.
        grids = std::make_unique<Grids>(0);
    }

    const ProgressReporter report = [pHost](float fraction) {
        return ReportProgress(pHost, fraction);
    };
    RunMatchingPass(job, grids->match.get(), grids->colors.get(), report);

    pHost->ClearOutputImage();
    pHost->CreateBlankOutputImage(job.nWidth, job.nHeight);
    pHost->InvalidateOutputPane();
    fipWinImage* pOutput = pHost->GetOutputImage();
    RunDrawingPass(job, grids->match.get(), grids->chars.get(), grids->colors.get(), pOutput,
                   report);
    // Ownership of the character and colour grids moves into the run.
    pRun->grids =
        ConversionGrids{job.nCols, job.nRows, std::move(grids->chars), std::move(grids->colors)};
    return 0;
}
