// The main dialog: every command and every conversion works on its state.
#pragma once

#include "app/image_pane/activex_image_window.h"
#include "app/layout_ratio.h"
#include "app/tip_wnd.h"
#include "app/working_copy_reserve.h"
#include "engine/conversion_host.h"
#include "engine/conversion_job.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"

#include <optional>

class CGlyphSet;
class CProgressDlg;
struct ConversionGrids;

// Timers of the main dialog: the output pane's preparation after a load, and the hover
// timer of the tips.
constexpr UINT_PTR kPrepareOutputTimer = 1234;
constexpr UINT_PTR kTipTimer = 1235;
constexpr UINT kTipDelay = 400;

class CAsciiArtDlg : public CDialog, public CConversionHost {
public:
    explicit CAsciiArtDlg(CWnd* pParent = nullptr);
    ~CAsciiArtDlg() override;

    CScrollBar m_ThresholdBar;
    CScrollBar m_TextSizeBar;
    CTreeCtrl m_CharTree;
    CActiveXImageWindow m_InputPane;
    CActiveXImageWindow m_OutputPane;
    BOOL m_bLinkViews;
    BOOL m_bTooltips;
    CTipWnd m_TipWnd;
    HICON m_hIcon;
    CGlyphSet* m_pGlyphSets; // eight, one per TextSizeTable entry
    CGlyphSet* m_pGlyphSet;  // the last conversion's
    // The working copies, while a conversion runs.
    fipWinImage* m_pGreyImage;
    fipWinImage* m_pColorImage;
    int m_nMagnification;
    ArtMode m_nArtMode; // the last conversion's
    // The last conversion's grids, m_nCols x m_nRows cells.
    int m_nCols;
    int m_nRows;
    BYTE* m_pCharGrid;
    DWORD* m_pColorGrid;
    BYTE m_bTipVisible;
    std::optional<POINT> m_ptTip; // client position of the last tip; none before the first
    LayoutEntry* m_pLayout;       // one entry per LayoutIdTable position
    CProgressDlg* m_pProgressDlg;
    // The working copies between conversions, made ready after each change of the input.
    CWorkingCopyReserve m_copyReserve;

    // Character selection and glyph sets.
    void FillCharacterTree();
    void BuildGlyphSets();

    // Input image commands.
    void UpdateImageStats(LPCSTR lpszPath, int nMagnification);
    int GetInputPath(char* pszPath);
    void RefreshPanes();
    static void PrepareOutputTimerProc(HWND hWnd, UINT nMsg, UINT_PTR nIDEvent, DWORD dwTime);

    // Conversion.
    int RunConversion(CGlyphSet* pGlyphSet);
    void EnableControls(BOOL bEnable);
    // What the worker is to do, read here on the user-interface thread.
    ArtMode ReadArtMode();
    CharSelection ReadCharSelection();
    double ReadThreshold();
    ConversionJob ReadConversionJob();
    // The worker's results become the dialog's once it has ended.
    void TakeGrids(ConversionGrids grids);

    // Hover tips.
    static void TipTimerProc(HWND hWnd, UINT nMsg, UINT_PTR nIDEvent, DWORD dwTime);
    LPCSTR TipTextAt(POINT point);
    void ShowTip();
    void HideTip();

    // What the conversion worker asks for while it runs, each run on the user-interface thread.
    int ShowWorkerMessage(LPCSTR lpszText) override;
    void SetProgressPos(int nPos) override;
    BOOL IsCancelRequested() override;
    void ClearOutputImage() override;
    void CreateBlankOutputImage(int nWidth, int nHeight) override;
    void InvalidateOutputPane() override;
    fipWinImage* GetOutputImage() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // Message handlers.
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnLoadImage();
    void OnCharTreeNotify(NMHDR* pNMHDR, LRESULT* pResult);
    void OnConvert();
    void OnSelectAll();
    void OnSelectNone();
    void OnSize(UINT nType, int cx, int cy);
    void OnSaveImage();
    void OnSaveText();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnScaleUp();
    void OnHelp();
    void OnLinkViews();
    void OnSmooth();
    void OnDestroy();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseButtonDown(UINT nFlags, CPoint point);
    void OnTooltips();

    DECLARE_MESSAGE_MAP()

private:
    void RecordLayout();
    void SetAllChecks(BOOL bCheck);
    void InitSliders();
};
