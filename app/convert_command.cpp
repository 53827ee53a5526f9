// Convert: working copies of the input, the run of the worker behind the progress dialog,
// and the wait that keeps this thread answering the worker until it has ended.
#include "app/ascii_art_dlg.h"
#include "app/layout_id_table.h"
#include "app/progress_dlg.h"
#include "app/working_copies.h"
#include "engine/convert_thread.h"
#include "engine/glyph_set.h"
#include "res/resource.h"

#include "platform/image_view/standard_bitmap.h"
#include "platform/window/message_loop.h"
#include "platform/window/thread.h"

#include <memory>

namespace {

const char kNoInputImage[] = "No Input Image Loaded!";
const char kCannotConvert[] = "Unable to convert this image.";

// Handles every message (no dialog keys) until the thread's exit code is no longer
// STILL_ACTIVE. A quit message is dispatched like any other and ends nothing. The worker's
// calls on this thread's windows are answered by the retrieval, so it must never block.
void WaitForWorker(HANDLE hThread) {
    DWORD dwExitCode = STILL_ACTIVE;
    MSG msg;
    while (dwExitCode == STILL_ACTIVE) {
        if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            GetMessage(&msg, nullptr, 0, 0);
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (!GetExitCodeThread(hThread, &dwExitCode)) {
            break; // an unknown thread is not waited for
        }
    }
}

} // namespace

void CAsciiArtDlg::OnConvert() {
    fipWinImage* pInput = m_InputPane.GetImage();
    if (pInput == nullptr) {
        MessageBox(kNoInputImage, nullptr, MB_OK);
        return;
    }
    // Deeper samples are first brought to 8 bits per channel; the input stays as loaded.
    fipWinImage mapped;
    if (pInput->getImageType() != FIT_BITMAP) {
        // The image takes the new bitmap over.
        static_cast<fipImage&>(mapped) = image_view::MakeStandardBitmap(*pInput);
        if (!mapped.isValid()) {
            MessageBox(kCannotConvert, nullptr, MB_OK);
            return;
        }
    }
    // Both working copies are converted straight from the input, into the memory of the
    // last ones when the size allows.
    WorkingCopies copies =
        MakeWorkingCopies(mapped.isValid() ? mapped : *pInput, m_copyReserve.Take());
    if (!copies.IsComplete()) {
        return;
    }
    m_pGlyphSet = &m_pGlyphSets[m_TextSizeBar.GetScrollPos()];
    m_nArtMode = ReadArtMode();
    m_pGreyImage = copies.grey.get();
    m_pColorImage = copies.color.get();
    RunConversion(m_pGlyphSet);
    // Kept for the next conversion rather than freed: a picture is often converted again.
    m_copyReserve.Keep(std::move(copies));
}

int CAsciiArtDlg::RunConversion(CGlyphSet* pGlyphSet) {
    KillTimer(kPrepareOutputTimer);
    m_pGlyphSet = pGlyphSet;
    EnableControls(FALSE);

    m_pProgressDlg = new CProgressDlg(nullptr);
    // The worker is handed its whole job, read here; while it runs it asks this thread only
    // for its message, the bar, the cancel flag and the output pane.
    ConversionRun run;
    run.job = ReadConversionJob();
    run.pHost = this;
    CWinThread* pThread = nullptr;
    if (m_pProgressDlg->Create(IDD_PROGRESS, this)) {
        m_pProgressDlg->ShowWindow(SW_SHOW);
        if (CWnd* pBar = m_pProgressDlg->GetDlgItem(IDC_PROGRESS_BAR)) {
            pBar->SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        }
        pThread = AfxBeginThread(ConvertThreadProc, &run, THREAD_PRIORITY_NORMAL, 0,
                                 CREATE_SUSPENDED, nullptr);
    }
    // Without a progress dialog or a thread there is nothing to wait for; the dialog is
    // restored all the same.
    if (pThread != nullptr) {
        pThread->m_bAutoDelete = FALSE;
        ResumeThread(pThread->m_hThread);
        WaitForWorker(pThread->m_hThread);
        delete pThread;
    }
    // A run cancelled or not leaves grids that replace the last ones; a run that had no
    // character to place leaves none.
    if (run.grids) {
        TakeGrids(std::move(*run.grids));
    }

    RefreshPanes();
    if (m_pProgressDlg->GetSafeHwnd() != nullptr) {
        m_pProgressDlg->DestroyWindow();
    }
    delete m_pProgressDlg;
    m_pProgressDlg = nullptr;
    EnableControls(TRUE);
    InvalidateRect(nullptr, TRUE);
    return 0;
}

void CAsciiArtDlg::EnableControls(BOOL bEnable) {
    for (int nID : LayoutIdTable) {
        if (CWnd* pControl = GetDlgItem(nID)) {
            pControl->EnableWindow(bEnable);
        }
    }
}

void CAsciiArtDlg::TakeGrids(ConversionGrids grids) {
    m_nCols = grids.nCols;
    m_nRows = grids.nRows;
    delete[] m_pColorGrid;
    m_pColorGrid = grids.pColorGrid.release();
    delete[] m_pCharGrid;
    m_pCharGrid = grids.pCharGrid.release();
}
