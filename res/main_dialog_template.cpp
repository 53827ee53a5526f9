// Template of the main dialog: its controls in tab order.
#include "res/dialog_templates.h"
#include "res/resource.h"

#include "platform/window/window_styles.h"

namespace {

// Every control here is a visible child of the dialog; the styles below add to this base.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// Push buttons that Tab can move focus to.
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
// Buttons whose captions span several lines; each such entry below is also taller (22 to 28) than
// the one-line buttons (14, or 10 for All and None).
constexpr DWORD kMultiLineButton = kButton | BS_MULTILINE;
// Check boxes that toggle their own check mark when clicked.
constexpr DWORD kCheckBox = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
// Frames only: without WS_TABSTOP, Tab passes over them.
constexpr DWORD kGroupBox = kChild | BS_GROUPBOX;
// Bordered edit boxes the user cannot type into, used to show a value; ES_AUTOHSCROLL lets text
// wider than the 29-unit box scroll instead of being cut off.
constexpr DWORD kValueBox = kChild | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;
// Labels carry WS_GROUP, which marks the start of a new control group, and they are not tab stops.
constexpr DWORD kLabel = kChild | WS_GROUP | SS_LEFT;

} // namespace

// Builds the main dialog template on the first call and returns the same object on each later
// call.
const DialogTemplate& MainDialogTemplate() {
    // The styles ask for a resizable window (WS_THICKFRAME) with minimize and maximize boxes,
    // shown on creation (WS_VISIBLE), with WS_EX_APPWINDOW. Of the three radio buttons, only Black
    // And White has WS_GROUP, which starts the group the other two join. The tree view gives its
    // items check boxes and sits inside the Characters group box (x 279 to 332). Each scroll bar
    // lies right of its value box; for example, the text-size box ends at x 375 (346 + 29) and its
    // bar starts at 378. The two ImageView panes have no text.
    static const DialogTemplate tmpl{
        IDD_ASCIIART_DIALOG,
        "Glyphcast",
        0,
        0,
        533,
        343,
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
            WS_MAXIMIZEBOX | DS_SETFONT,
        WS_EX_APPWINDOW,
        "MS Sans Serif",
        8,
        {
            {IDC_LOAD_IMAGE, ControlKind::PushButton, "&Load Image", 7, 221, 61, 14, kButton, 0},
            {IDC_SCALE_UP, ControlKind::PushButton, "Scale Up by &2X", 76, 221, 61, 14, kButton, 0},
            {IDC_SMOOTH, ControlKind::PushButton, "&Smooth", 145, 221, 61, 14, kButton, 0},
            {IDC_SELECT_ALL, ControlKind::PushButton, "&All", 286, 233, 39, 10, kButton, 0},
            {IDC_SELECT_NONE, ControlKind::PushButton, "&None", 286, 245, 40, 10, kButton, 0},
            {IDC_CHAR_TREE, ControlKind::TreeView, nullptr, 284, 259, 43, 75,
             kChild | WS_TABSTOP | WS_BORDER | TVS_CHECKBOXES | TVS_FULLROWSELECT,
             WS_EX_LEFTSCROLLBAR},
            {IDC_LINK_VIEWS, ControlKind::CheckBox, "Link Views", 215, 253, 57, 10, kCheckBox, 0},
            {IDC_CONVERT, ControlKind::PushButton, "&Convert Glyphcast", 215, 222, 57, 28,
             kMultiLineButton, 0},
            {IDC_SAVE_IMAGE, ControlKind::PushButton, "Save Result As &Image", 215, 276, 57, 23,
             kMultiLineButton, 0},
            {IDC_SAVE_TEXT, ControlKind::PushButton, "Save Result As &Text", 215, 303, 57, 22,
             kMultiLineButton, 0},
            {IDC_HELP_BUTTON, ControlKind::PushButton, "&Help", 215, 327, 57, 14, kButton, 0},
            {IDC_TEXT_SIZE_BAR, ControlKind::HScrollBar, nullptr, 378, 275, 142, 8,
             kChild | WS_TABSTOP | SBS_HORZ, 0},
            {IDC_THRESHOLD_BAR, ControlKind::HScrollBar, nullptr, 378, 315, 143, 8,
             kChild | WS_TABSTOP | SBS_HORZ, 0},
            {IDC_CHARS_GROUP, ControlKind::GroupBox, "Characters", 279, 222, 53, 119, kGroupBox, 0},
            {IDC_IMAGE_STATS, ControlKind::Edit, "", 14, 252, 186, 81,
             kChild | WS_BORDER | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL |
                 ES_WANTRETURN,
             0},
            {IDC_TEXT_SIZE_GROUP, ControlKind::GroupBox, "Text Font Size", 338, 262, 193, 26,
             kGroupBox, 0},
            {IDC_TEXT_SIZE_BOX, ControlKind::Edit, "", 346, 272, 29, 12, kValueBox, 0},
            {IDC_THRESHOLD_GROUP, ControlKind::GroupBox,
             "Character Likeness / Correlation Coeff Threshold", 340, 299, 191, 41, kGroupBox, 0},
            {IDC_THRESHOLD_BOX, ControlKind::Edit, "", 344, 313, 29, 12, kValueBox, 0},
            {IDC_LOOSE_LABEL, ControlKind::StaticText, "Loose", 390, 326, 26, 8, kLabel, 0},
            {IDC_STRICT_LABEL, ControlKind::StaticText, "Strict", 503, 326, 18, 8, kLabel, 0},
            {IDC_MODE_BLACK_WHITE, ControlKind::RadioButton, "Black And White", 346, 235, 68, 10,
             kChild | WS_GROUP | BS_AUTORADIOBUTTON, 0},
            {IDC_MODE_SPARSE_COLOR, ControlKind::RadioButton, "Sparse Color", 417, 235, 56, 10,
             kChild | BS_AUTORADIOBUTTON, 0},
            {IDC_MODE_DENSE_COLOR, ControlKind::RadioButton, "Dense Color", 476, 235, 53, 10,
             kChild | BS_AUTORADIOBUTTON, 0},
            {IDC_MODE_GROUP, ControlKind::GroupBox, "ASCII Mode", 339, 222, 192, 30, kGroupBox, 0},
            {IDC_STATS_GROUP, ControlKind::GroupBox, "Input Image Stats", 7, 240, 201, 99,
             kGroupBox, 0},
            {IDC_INPUT_LABEL, ControlKind::StaticText, "Input Image Pane:", 7, 2, 59, 8, kLabel, 0},
            {IDC_OUTPUT_LABEL, ControlKind::StaticText, "Output ASCII Art Pane:", 268, 2, 74, 8,
             kLabel, 0},
            {IDC_TOOLTIPS, ControlKind::CheckBox, "Tooltips", 215, 264, 57, 10, kCheckBox, 0},
            {IDC_INPUT_PANE, ControlKind::ImageView, nullptr, 3, 12, 262, 206, kChild | WS_TABSTOP,
             0},
            {IDC_OUTPUT_PANE, ControlKind::ImageView, nullptr, 271, 12, 255, 205,
             kChild | WS_TABSTOP, 0},
        },
    };
    // A reference to the static object, which stays valid for the rest of the program.
    return tmpl;
}
