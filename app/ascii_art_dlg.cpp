// The main dialog's construction, destruction, data exchange, message map and
// initialisation.
#include "app/ascii_art_dlg.h"

#include "app/dialog_chrome.h"
#include "app/layout_id_table.h"
#include "app/slider_step.h"
#include "app/text_size_table.h"
#include "engine/glyph_set.h"
#include "platform/window/dialog_template.h"
#include "platform/window/menu.h"
#include "platform/window/system.h"
#include "res/resource.h"

#include <FreeImage.h>

#include <cstdio>

namespace {

// Shown in the statistics box until an image is loaded.
constexpr char kNoImageText[] = "CLICK ABOVE TO LOAD AN IMAGE";
// Starting slider position, also an index into TextSizeTable, so it must stay below
// kTextSizeCount.
constexpr int kTextSizeStart = 3;
// The threshold slider runs from 0 to this; OnHScroll clamps with its own literal 100, so both
// must change together.
constexpr int kThresholdMax = 100;
constexpr int kThresholdStart = 30;

// A page of 1 keeps nMax itself reachable, since a scroll bar's highest position is nMax - nPage +
// 1; nMax 7 gives positions 0 to 7.
void SetupSlider(CScrollBar& bar, int nMax, int nPos) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = nMax;
    info.nPage = 1;
    info.nPos = nPos;
    bar.SetScrollInfo(&info, TRUE);
    bar.EnableScrollBar(ESB_ENABLE_BOTH);
}

} // namespace

// Sets only null or starting values; controls, glyph sets, layout and timers come in OnInitDialog,
// once the window exists.
CAsciiArtDlg::CAsciiArtDlg(CWnd* pParent)
    : CDialog(IDD_ASCIIART_DIALOG, pParent), m_bLinkViews(FALSE), m_bTooltips(FALSE),
      m_hIcon(LoadIcon(nullptr, MAKEINTRESOURCE(IDR_MAINFRAME))), m_pGlyphSets(nullptr),
      m_pGlyphSet(nullptr), m_pGreyImage(nullptr), m_pColorImage(nullptr), m_nMagnification(1),
      m_nArtMode(ArtMode::BlackAndWhite), m_nCols(0), m_nRows(0), m_pCharGrid(nullptr),
      m_pColorGrid(nullptr), m_bTipVisible(0), m_pLayout(nullptr), m_pProgressDlg(nullptr) {
    // The only initialisation of the image library in the program.
    FreeImage_Initialise(FALSE);
}

// The reserve owns what m_pGreyImage and m_pColorImage point at, so those are not deleted here,
// and all image memory is freed before the library is deinitialised.
CAsciiArtDlg::~CAsciiArtDlg() {
    delete[] m_pCharGrid;
    m_pCharGrid = nullptr;
    delete[] m_pColorGrid;
    m_pColorGrid = nullptr;
    delete[] m_pLayout;
    m_pLayout = nullptr;
    delete[] m_pGlyphSets;
    m_pGlyphSets = nullptr;
    m_copyReserve.Release();
    FreeImage_DeInitialise();
}

// The base call comes first; the two check boxes move to or from m_bLinkViews and m_bTooltips.
void CAsciiArtDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_THRESHOLD_BAR, m_ThresholdBar);
    DDX_Control(pDX, IDC_TEXT_SIZE_BAR, m_TextSizeBar);
    DDX_Control(pDX, IDC_CHAR_TREE, m_CharTree);
    DDX_Control(pDX, IDC_INPUT_PANE, m_InputPane);
    DDX_Control(pDX, IDC_OUTPUT_PANE, m_OutputPane);
    DDX_Check(pDX, IDC_LINK_VIEWS, m_bLinkViews);
    DDX_Check(pDX, IDC_TOOLTIPS, m_bTooltips);
}

BEGIN_MESSAGE_MAP(CAsciiArtDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_LOAD_IMAGE, &CAsciiArtDlg::OnLoadImage)
ON_NOTIFY(TVN_SETDISPINFOA, IDC_CHAR_TREE, &CAsciiArtDlg::OnCharTreeNotify)
ON_NOTIFY(TVN_GETDISPINFOA, IDC_CHAR_TREE, &CAsciiArtDlg::OnCharTreeNotify)
ON_BN_CLICKED(IDC_CONVERT, &CAsciiArtDlg::OnConvert)
ON_BN_CLICKED(IDC_SELECT_ALL, &CAsciiArtDlg::OnSelectAll)
ON_BN_CLICKED(IDC_SELECT_NONE, &CAsciiArtDlg::OnSelectNone)
ON_WM_SIZE()
ON_BN_CLICKED(IDC_SAVE_IMAGE, &CAsciiArtDlg::OnSaveImage)
ON_BN_CLICKED(IDC_SAVE_TEXT, &CAsciiArtDlg::OnSaveText)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_BN_CLICKED(IDC_SCALE_UP, &CAsciiArtDlg::OnScaleUp)
ON_BN_CLICKED(IDC_HELP_BUTTON, &CAsciiArtDlg::OnHelp)
ON_BN_CLICKED(IDC_LINK_VIEWS, &CAsciiArtDlg::OnLinkViews)
ON_BN_CLICKED(IDC_SMOOTH, &CAsciiArtDlg::OnSmooth)
ON_WM_DESTROY()
ON_WM_MOUSEMOVE()
ON_MOUSE_MESSAGE(WM_LBUTTONDOWN, &CAsciiArtDlg::OnMouseButtonDown)
ON_MOUSE_MESSAGE(WM_RBUTTONDOWN, &CAsciiArtDlg::OnMouseButtonDown)
ON_BN_CLICKED(IDC_TOOLTIPS, &CAsciiArtDlg::OnTooltips)
END_MESSAGE_MAP()

BOOL CAsciiArtDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the member controls that every step below
    // uses.
    CDialog::OnInitDialog();

    AppendAboutItem(GetSystemMenu(FALSE), FindStringResource(IDS_ABOUTBOX));

    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    // Adds every printable character, all checked, then one glyph set per text size.
    FillCharacterTree();
    BuildGlyphSets();

    if (CWnd* pStats = GetDlgItem(IDC_IMAGE_STATS)) {
        pStats->SetWindowText(kNoImageText);
    }

    RecordLayout();
    InitSliders();

    if (CWnd* pBlackWhite = GetDlgItem(IDC_MODE_BLACK_WHITE)) {
        pBlackWhite->SendMessage(BM_SETCHECK, BST_CHECKED);
    }

    // Runs for the dialog's life, calling TipTimerProc every kTipDelay milliseconds.
    SetTimer(kTipTimer, kTipDelay, TipTimerProc);
    m_bTipVisible = 0;
    // Hidden until a tip is shown; its creation is not checked.
    m_TipWnd.Create(nullptr, "", WS_CHILD, CRect(0, 0, 200, 200), this, 0);

    // Link Views starts on: the member, the check box and the panes' two-way link set below all
    // agree.
    m_bLinkViews = TRUE;
    if (CWnd* pLinkViews = GetDlgItem(IDC_LINK_VIEWS)) {
        pLinkViews->SendMessage(BM_SETCHECK, BST_CHECKED);
    }
    m_bTooltips = TRUE;
    // Pushes both flags to their check boxes, so Tooltips also shows checked.
    UpdateData(FALSE);

    // Each pane follows the other, as OnLinkViews sets up when the box is checked.
    m_InputPane.LinkView(m_OutputPane.GetViewId());
    m_OutputPane.LinkView(m_InputPane.GetViewId());

    return TRUE;
}

void CAsciiArtDlg::InitSliders() {
    char text[32];
    // One position per glyph set, so OnConvert can use the position as an index into m_pGlyphSets.
    SetupSlider(m_TextSizeBar, kTextSizeCount - 1, kTextSizeStart);
    if (CWnd* pBox = GetDlgItem(IDC_TEXT_SIZE_BOX)) {
        std::snprintf(text, sizeof text, "%d", TextSizeTable[kTextSizeStart]);
        pBox->SetWindowText(text);
    }
    SetupSlider(m_ThresholdBar, kThresholdMax, kThresholdStart);
    if (CWnd* pBox = GetDlgItem(IDC_THRESHOLD_BOX)) {
        FormatThreshold(kThresholdStart, text, sizeof text);
        pBox->SetWindowText(text);
    }
}
