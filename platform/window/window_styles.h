// Names of window styles, messages, notification and command codes that the program
// and its dialog templates use. Only what the program names is here.
#pragma once

#include "platform/win_types.h"

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// The four style words that follow are single bits and can be tested one at a time; WS_OVERLAPPED
// is zero and shows only as the absence of WS_POPUP and WS_CHILD.
constexpr DWORD WS_POPUP = 0x80000000;
// CWnd::Create fails with this bit and no live parent; without it any parent passed in is ignored
// and the window is top-level.
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
// CWnd::GetStyle does not report the stored WS_VISIBLE and WS_DISABLED bits but rebuilds them from
// the widget's current state.
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
// Two bits, 0x00C00000, so a test for a caption needs (style & WS_CAPTION) == WS_CAPTION; a
// nonzero result may be WS_BORDER alone.
constexpr DWORD WS_CAPTION = WS_BORDER | WS_DLGFRAME;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
// WS_GROUP and WS_TABSTOP share their bits with WS_MINIMIZEBOX and WS_MAXIMIZEBOX, so what
// 0x00020000 means depends on whether WS_CHILD is set.
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000; // top-level windows only, like WS_GROUP
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000; // top-level windows only, like WS_TABSTOP

// Extended window styles.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
constexpr DWORD WS_EX_LEFTSCROLLBAR = 0x00004000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

// Dialog styles.
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_SETFOREGROUND = 0x0200;
constexpr DWORD DS_3DLOOK = 0x0004;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;

// Edit styles.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;

// Button styles.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
// The low button styles are a type number, not independent bits: BS_AUTORADIOBUTTON (0x9) contains
// the bit of BS_DEFPUSHBUTTON (0x1) and BS_GROUPBOX (0x7) contains all of BS_AUTOCHECKBOX (0x3),
// so compare (style & 0x000F) with a type.
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_MULTILINE = 0x2000;

// Static styles.
constexpr DWORD SS_LEFT = 0x0000;
// SS_ICON (0x3) is SS_CENTER | SS_RIGHT in bits, so a bit test for SS_CENTER is true on an icon;
// read the low value as a whole.
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
// Same bit as TVS_CHECKBOXES; its meaning depends on the window's kind, which is why
// CWnd::ModifyStyle acts on that bit only for tree widgets.
constexpr DWORD SS_NOTIFY = 0x0100;
constexpr DWORD SS_SUNKEN = 0x1000;

// Scroll bar control styles.
constexpr DWORD SBS_HORZ = 0x0000;

// Progress bar styles.
constexpr DWORD PBS_SMOOTH = 0x0001;

// Tree view styles.
constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
// Switching this bit through CWnd::ModifyStyle turns the check boxes of a live tree on or off; the
// other tree bits are only stored.
constexpr DWORD TVS_CHECKBOXES = 0x0100;
constexpr DWORD TVS_FULLROWSELECT = 0x1000;

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETTEXT = 0x000C;
// wParam carries the buffer size and lParam the buffer; CWnd::GetWindowText turns a negative size
// into 0.
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
// Messages from WM_USER up belong to the window's class; the progress bar's two messages below are
// 0x0401 and 0x0402.
constexpr UINT WM_USER = 0x0400;

// Button messages and notifications.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
// Zero, so MAKEWPARAM(id, BN_CLICKED) equals the id itself: a click on IDOK gives wParam 1.
constexpr UINT BN_CLICKED = 0;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;

// Progress bar messages.
constexpr UINT PBM_SETRANGE = WM_USER + 1;
constexpr UINT PBM_SETPOS = WM_USER + 2;

// Tree view messages, notifications, item flags and relations.
constexpr UINT TVM_GETNEXTITEM = 0x110A;
// Unsigned wrap-around: for a 32-bit UINT this is 2^32 - 400, the bit pattern of -400, and the two
// codes below are -403 and -404 in that same form.
constexpr UINT TVN_FIRST = 0U - 400U;
constexpr UINT TVN_GETDISPINFOA = TVN_FIRST - 3U;
constexpr UINT TVN_SETDISPINFOA = TVN_FIRST - 4U;
constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
// Marker item handles made from negative integers one apart, so they differ from each other and
// from null; code compares item handles against them.
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline const HTREEITEM TVI_FIRST =
    reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));

// Scroll bars: which bar, request codes, info flags and arrow enabling.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr UINT SB_LINELEFT = 0;
constexpr UINT SB_LINERIGHT = 1;
constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_LEFT = 6;
constexpr UINT SB_RIGHT = 7;
constexpr UINT SB_ENDSCROLL = 8;
// The vertical names share values with the horizontal ones, so one switch over request codes
// serves both WM_HSCROLL and WM_VSCROLL.
constexpr UINT SB_LINEUP = SB_LINELEFT;
constexpr UINT SB_LINEDOWN = SB_LINERIGHT;
constexpr UINT SB_PAGEUP = SB_PAGELEFT;
constexpr UINT SB_PAGEDOWN = SB_PAGERIGHT;
constexpr UINT SB_TOP = SB_LEFT;
constexpr UINT SB_BOTTOM = SB_RIGHT;
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_TRACKPOS = 0x0010;
// 0x17: range, page, position and track position; 0x0008 is not part of it.
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
constexpr UINT ESB_ENABLE_BOTH = 0x0000;
constexpr UINT ESB_DISABLE_LEFT = 0x0001;
constexpr UINT ESB_DISABLE_RIGHT = 0x0002;
// LEFT | RIGHT, 0x1 | 0x2.
constexpr UINT ESB_DISABLE_BOTH = 0x0003;

// Menu item flags.
constexpr UINT MF_STRING = 0x0000;
// Both zero: style & MF_ENABLED is always 0, and an item is enabled when neither MF_GRAYED nor
// MF_DISABLED is set.
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_SEPARATOR = 0x0800;

// System commands. The low four bits are the system's own; the program's commands in
// the system menu lie below 0xF000.
constexpr UINT SC_SIZE = 0xF000;
// Since the low four bits are the system's own, mask them before comparing: 0xF063 & 0xFFF0 gives
// 0xF060, SC_CLOSE.
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_RESTORE = 0xF120;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = SW_SHOWNORMAL;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
// SW_MAXIMIZE and SW_SHOWMAXIMIZED are both 3, while SW_MINIMIZE (6) differs from SW_SHOWMINIMIZED
// (2); CWnd::ShowWindow treats 2 and 6 alike.
constexpr int SW_MAXIMIZE = SW_SHOWMAXIMIZED;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// SetWindowPos flags and insert-after handles.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
// Null, so passing HWND_TOP is the same as passing no insert-after window; the next two are marker
// handles made from -1 and -2.
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-2));

// WM_SIZE kinds.
constexpr UINT SIZE_RESTORED = 0;
constexpr UINT SIZE_MINIMIZED = 1;
constexpr UINT SIZE_MAXIMIZED = 2;

// Dialog results and standard command ids.
constexpr int IDOK = 1;
// CloseWindow sends a dialog WM_COMMAND with IDCANCEL and BN_CLICKED, giving wParam 2.
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
// Packed into a WORD, as MAKEWPARAM does with an id, -1 becomes 0xFFFF.
constexpr int IDC_STATIC = -1;
constexpr int ID_HELP = 0xE146;

// Message box flags.
constexpr UINT MB_OK = 0x0000;
// The button set sits in the low four bits and the icon in the next four: MB_YESNO |
// MB_ICONQUESTION is 0x24.
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONERROR = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
// 0x30 sets both the MB_ICONERROR and MB_ICONQUESTION bits, so the icon is read as the value of
// bits 0xF0, not bit by bit.
constexpr UINT MB_ICONWARNING = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;

// File dialog flags.
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// System cursors (LoadCursor with a null instance).
inline const char* const IDC_ARROW = reinterpret_cast<const char*>(std::uintptr_t{32512});
inline const char* const IDC_WAIT = reinterpret_cast<const char*>(std::uintptr_t{32514});
inline const char* const IDC_APPSTARTING = reinterpret_cast<const char*>(std::uintptr_t{32650});

// System metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;

// WM_SETICON kinds.
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// Message retrieval.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Threads.
constexpr DWORD STILL_ACTIVE = 259;
constexpr DWORD CREATE_SUSPENDED = 0x00000004;
// The five priority levels run in order from -2 to 2, so they can be compared as numbers.
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;

// Resource ids given as names.
inline LPCSTR MAKEINTRESOURCE(int id) {
    // Only the low 16 bits of id survive: 70000 becomes 4464 and -1 becomes 65535; the result is a
    // small pointer value, not a string.
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id)));
}

constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
    // lo fills bits 0-15 and hi bits 16-31: MAKEWPARAM(5, 1) is 0x00010005; each part is cut to a
    // WORD before packing.
    return static_cast<WPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}

// Menu item lookup.
constexpr UINT MF_BYCOMMAND = 0x0000;
// MF_BYCOMMAND is zero and so the default; only MF_BYPOSITION needs to be given.
constexpr UINT MF_BYPOSITION = 0x0400;

// Key and button state in mouse messages.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
// These are separate bits that combine: left button with Shift held is 0x0005.
constexpr UINT MK_MBUTTON = 0x0010;
