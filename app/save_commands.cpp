// Save Result As Image and Save Result As Text.
#include "app/art_file_name.h"
#include "app/art_file_writer.h"
#include "app/ascii_art_dlg.h"
#include "app/input_path.h"
#include "res/resource.h"

#include "platform/window/file_dialog.h"

#include <cstdio>
#include <string>

namespace {

const char kNoOutput[] = "No Output Available.  Please Load an Input Image and click Glyphcast "
                         "to generate an output image.";
const char kNoOutputToSave[] = "No Output to Save";

// The name offered in the save dialog, from the statistics box's first line.
std::string DefaultNameFor(const CWnd& dlg, ArtFileKind kind) {
    const CWnd* pStats = dlg.GetDlgItem(IDC_IMAGE_STATS);
    if (pStats == nullptr) {
        return DefaultArtFileName(nullptr, kind);
    }
    char szText[kStatsTextSize] = "";
    pStats->GetWindowText(szText, kStatsTextSize);
    return DefaultArtFileName(szText, kind);
}

// The chosen path, or an empty string when the dialog was not accepted.
std::string AskSavePath(LPCSTR lpszDefExt, const std::string& defaultName, LPCSTR lpszFilter) {
    CFileDialog dlg(FALSE, lpszDefExt, defaultName.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    lpszFilter, nullptr);
    if (dlg.DoModal() != IDOK) {
        return {};
    }
    return dlg.GetPathName();
}

void ReportSaveFailure(CWnd& dlg, const std::string& path) {
    // The path is an argument, never the format.
    char szMessage[2048];
    std::snprintf(szMessage, sizeof szMessage, "Unable to save file :%s", path.c_str());
    dlg.MessageBox(szMessage, nullptr, MB_OK);
}

} // namespace

void CAsciiArtDlg::OnSaveImage() {
    fipWinImage* pOutput = m_OutputPane.GetImage();
    if (pOutput == nullptr || m_pCharGrid == nullptr) {
        MessageBox(kNoOutput, nullptr, MB_OK);
        return;
    }
    const std::string path =
        AskSavePath(".jpg", DefaultNameFor(*this, ArtFileKind::Image),
                    "JPEG(*.jpg)|*.jpg|Bitmap(*.bmp)|*.bmp|GIF(*.gif)|*.gif||");
    if (path.empty()) {
        return;
    }
    // The pane's own image stays as it is: the copy is converted and saved.
    fipWinImage copy;
    pOutput->copySubImage(copy, 0, 0, static_cast<int>(pOutput->getWidth()),
                          static_cast<int>(pOutput->getHeight()));
    copy.convertTo24Bits();
    if (!SaveArtImage(copy, path.c_str())) {
        ReportSaveFailure(*this, path);
    }
}

void CAsciiArtDlg::OnSaveText() {
    fipWinImage* pInput = m_InputPane.GetImage();
    fipWinImage* pOutput = m_OutputPane.GetImage();
    if (pInput == nullptr || pOutput == nullptr || m_pCharGrid == nullptr) {
        MessageBox(kNoOutput, nullptr, MB_OK);
        MessageBox(kNoOutputToSave, nullptr, MB_OK);
        return;
    }
    const std::string path =
        AskSavePath(".txt", DefaultNameFor(*this, ArtFileKind::Text), "Text File(*.txt)|*.txt||");
    if (path.empty()) {
        return;
    }
    if (!WriteArtText(path.c_str(), m_pCharGrid, m_nCols, m_nRows)) {
        ReportSaveFailure(*this, path);
    }
}
