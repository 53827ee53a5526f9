// Load Image, Scale Up and Smooth: the commands on the input image, the statistics box
// and the placeholder that timer 1234 puts in the output pane after a load.
#include "app/ascii_art_dlg.h"
#include "app/busy_cursor.h"
#include "app/image_stats.h"
#include "app/input_path.h"
#include "app/working_copies.h"
#include "res/resource.h"

#include "platform/window/file_dialog.h"

#include <cstring>
#include <string>

namespace {

const char kNoImageLoaded[] = "No Image Loaded.";
const char kLoadFailed[] = "Failed to load requested file.";
const char kMagnifyTooLarge[] =
    "Magnifying this image by 2X will make its size unreasonable for use in ASCII art "
    "generation.\t\t\t\t\tIf you're looking for more detail, try cutting a smaller region out "
    "of the original image and\t\t\t\t\tsaving it as a separate file... then you can magnify "
    "the new smaller image to get greater detail.";

// Larger than this in either direction and a 2X image would pass 4000 pixels.
constexpr unsigned kLargestMagnifiableSide = 2000;

constexpr UINT kPrepareOutputDelay = 300;

// Memory for the working copies of the input, taken while the user picks the settings.
void PrepareWorkingCopies(CAsciiArtDlg& dlg) {
    fipWinImage* pInput = dlg.m_InputPane.GetImage();
    if (pInput != nullptr && HasTrueColour(*pInput)) {
        dlg.m_copyReserve.Prepare(pInput->getWidth(), pInput->getHeight());
    } else {
        dlg.m_copyReserve.Release();
    }
}

// A placeholder of the input's size in the output pane, then both panes fitted.
void ResetOutputPane(CAsciiArtDlg& dlg, const fipWinImage& input) {
    dlg.m_OutputPane.ClearImage();
    dlg.m_OutputPane.CreateImage(static_cast<long>(input.getWidth()),
                                 static_cast<long>(input.getHeight()), 128, "Output");
    dlg.RefreshPanes();
}

} // namespace

void CAsciiArtDlg::OnLoadImage() {
    m_CharTree.SetCheck(m_CharTree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE), TRUE);

    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr,
                    nullptr);
    if (dlg.DoModal() != IDOK) {
        return;
    }
    const std::string path = dlg.GetPathName();
    // Copies of the old picture would only add to the memory that the load needs.
    m_copyReserve.Release();
    m_InputPane.ClearImage();
    m_InputPane.LoadImageFile(path.c_str());
    InvalidateRect(nullptr, TRUE);

    if (m_InputPane.GetImage() == nullptr || GetDlgItem(IDC_IMAGE_STATS) == nullptr) {
        MessageBox(kLoadFailed, nullptr, MB_OK);
        return;
    }
    UpdateImageStats(path.c_str(), 1);
    delete[] m_pCharGrid;
    m_pCharGrid = nullptr;
    PrepareWorkingCopies(*this);
    SetTimer(kPrepareOutputTimer, kPrepareOutputDelay, &CAsciiArtDlg::PrepareOutputTimerProc);
}

void CAsciiArtDlg::PrepareOutputTimerProc(HWND hWnd, UINT, UINT_PTR, DWORD) {
    auto* pDlg = static_cast<CAsciiArtDlg*>(CWnd::FromHandlePermanent(hWnd));
    if (pDlg == nullptr) {
        return;
    }
    fipWinImage* pInput = pDlg->m_InputPane.GetImage();
    pDlg->KillTimer(kPrepareOutputTimer);
    if (pInput == nullptr) {
        return;
    }
    ResetOutputPane(*pDlg, *pInput);
}

void CAsciiArtDlg::OnScaleUp() {
    fipWinImage* pInput = m_InputPane.GetImage();
    CBusyCursor busy;
    if (pInput == nullptr) {
        MessageBox(kNoImageLoaded, nullptr, MB_OK);
        return;
    }
    if (pInput->getWidth() > kLargestMagnifiableSide ||
        pInput->getHeight() > kLargestMagnifiableSide) {
        MessageBox(kMagnifyTooLarge, nullptr, MB_OK);
        return;
    }
    m_InputPane.ScaleImage(2.0f);
    PrepareWorkingCopies(*this);
    ResetOutputPane(*this, *pInput);
    UpdateImageStats(nullptr, m_nMagnification * 2);
}

void CAsciiArtDlg::OnSmooth() {
    CBusyCursor busy;
    if (m_InputPane.GetImage() == nullptr) {
        MessageBox(kNoImageLoaded, nullptr, MB_OK);
        return;
    }
    // A fifth and back again blurs the fine detail away.
    m_InputPane.ScaleImage(0.2f);
    m_InputPane.InvalidateRect(nullptr, TRUE);
    m_InputPane.ScaleImage(5.0f);
    m_InputPane.InvalidateRect(nullptr, TRUE);
    if (fipWinImage* pInput = m_InputPane.GetImage()) {
        PrepareWorkingCopies(*this);
        ResetOutputPane(*this, *pInput);
    }
}

void CAsciiArtDlg::RefreshPanes() {
    m_InputPane.FitImage();
    m_OutputPane.FitImage();
    InvalidateRect(nullptr, TRUE);
}

void CAsciiArtDlg::UpdateImageStats(LPCSTR lpszPath, int nMagnification) {
    m_nMagnification = nMagnification;
    CWnd* pStats = GetDlgItem(IDC_IMAGE_STATS);
    fipWinImage* pInput = m_InputPane.GetImage();
    char szPath[kStatsTextSize] = "";
    if (lpszPath == nullptr) {
        // With no path in the box, the statistics still show, under an empty first line.
        GetInputPath(szPath);
        lpszPath = szPath;
    }
    if (pStats == nullptr || pInput == nullptr) {
        return;
    }
    const std::string text = FormatImageStats(
        lpszPath, static_cast<int>(pInput->getWidth()), static_cast<int>(pInput->getHeight()),
        static_cast<int>(pInput->getBitsPerPixel()), nMagnification);
    pStats->SetWindowText(text.c_str());
}

int CAsciiArtDlg::GetInputPath(char* pszPath) {
    CWnd* pStats = GetDlgItem(IDC_IMAGE_STATS);
    if (pStats == nullptr) {
        return -1;
    }
    char szText[kStatsTextSize] = "";
    pStats->GetWindowText(szText, kStatsTextSize);
    std::string line;
    if (!CutFirstLine(szText, line)) {
        return -1;
    }
    // The line is cut from the 2048-byte text, so it fits the caller's 2048 bytes.
    std::memcpy(pszPath, line.c_str(), line.size() + 1);
    return 0;
}
