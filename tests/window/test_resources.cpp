// The resources of the window tests: small dialog templates of their own.
#include "tests/window/test_resources.h"

#include "platform/window/window_styles.h"

#include <array>
#include <cstdint>

namespace {

// Every control is a visible child window.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Gives the dialog id, caption, position, size, style, extended style and font, then controls as
// id, kind, text, x, y, width, height, style and extended style, all in dialog units as the tests
// map them.
const DialogTemplate kControls{
    kControlsDialog,
    "Controls",
    0,
    0,
    300,
    200,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
        WS_MAXIMIZEBOX,
    WS_EX_APPWINDOW,
    "MS Sans Serif",
    8,
    {
        {kGoButton, ControlKind::PushButton, "&Go", 7, 7, 50, 14, kChild | WS_TABSTOP, 0},
        {kCheckBox, ControlKind::CheckBox, "Check", 7, 25, 50, 10, kChild | WS_TABSTOP, 0},
        {kRadioA, ControlKind::RadioButton, "A", 7, 40, 30, 10, kChild | WS_GROUP, 0},
        {kRadioB, ControlKind::RadioButton, "B", 40, 40, 30, 10, kChild, 0},
        {kRadioC, ControlKind::RadioButton, "C", 73, 40, 30, 10, kChild, 0},
        {kStatsBox, ControlKind::Edit, "", 7, 55, 120, 40,
         kChild | WS_BORDER | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
             ES_WANTRETURN,
         0},
        {kValueBox, ControlKind::Edit, "", 7, 100, 40, 12, kChild | WS_BORDER | ES_AUTOHSCROLL, 0},
        {kSlider, ControlKind::HScrollBar, nullptr, 60, 100, 100, 8, kChild | WS_TABSTOP, 0},
        {kTree, ControlKind::TreeView, nullptr, 180, 20, 60, 90,
         kChild | WS_BORDER | WS_TABSTOP | TVS_CHECKBOXES | TVS_FULLROWSELECT, WS_EX_LEFTSCROLLBAR},
        {kGroup, ControlKind::GroupBox, "Group", 175, 7, 70, 110, kChild, 0},
        {kLabel, ControlKind::StaticText, "Label", 7, 120, 40, 8, kChild | WS_GROUP, 0},
        {kProgress, ControlKind::ProgressBar, nullptr, 7, 135, 120, 10, kChild | WS_BORDER, 0},
        {kWrapButton, ControlKind::PushButton, "Save Result As &Image", 7, 150, 57, 23,
         kChild | WS_TABSTOP | BS_MULTILINE, 0},
        {kIcon, ControlKind::Icon, nullptr, 260, 7, 20, 20, kChild | WS_BORDER, 0, kTestIcon},
    },
};

// No WS_VISIBLE, so Create leaves it hidden, and DS_CENTER centres it on the screen.
const DialogTemplate kModeless{
    kModelessDialog,
    "",
    0,
    0,
    255,
    57,
    WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
    WS_EX_TOOLWINDOW,
    "MS Sans Serif",
    8,
    {
        {kProgress, ControlKind::ProgressBar, nullptr, 7, 19, 241, 14, kChild | WS_BORDER, 0},
        {kLabel, ControlKind::StaticText, "Processing...", 7, 7, 241, 8,
         kChild | WS_GROUP | SS_CENTER, 0},
        {kGoButton, ControlKind::PushButton, "Cancel", 105, 36, 50, 14, kChild | WS_TABSTOP, 0},
    },
};

// Holds just one image view pane inset 3 units from the dialog's edges.
const DialogTemplate kHosting{
    kHostingDialog,
    "Hosting",
    0,
    0,
    200,
    100,
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    "MS Sans Serif",
    8,
    {
        {kPane, ControlKind::ImageView, nullptr, 3, 3, 190, 90, kChild | WS_TABSTOP, 0},
    },
};

// A 16 x 16 icon: a blue square.
std::array<std::uint32_t, 16 * 16> IconPixels() {
    std::array<std::uint32_t, 16 * 16> pixels{};
    // Every pixel gets the same 32-bit value.
    pixels.fill(0xFF2040C0u);
    return pixels;
}

} // namespace

// Any other id yields nullptr, so DoModal fails with -1 for an id such as 999.
const DialogTemplate* FindDialogTemplate(int id) {
    switch (id) {
    case kControlsDialog:
        return &kControls;
    case kModelessDialog:
        return &kModeless;
    case kHostingDialog:
        return &kHosting;
    default:
        return nullptr;
    }
}

// Only kTestString has a string; any other id gives nullptr.
const char* FindStringResource(int id) {
    return id == kTestString ? "&About Test..." : nullptr;
}

std::vector<IconImage> FindIconResource(int id) {
    // Static, so the pointer placed in IconImage stays valid after returning; it is filled once,
    // on the first call.
    static const std::array<std::uint32_t, 16 * 16> pixels = IconPixels();
    if (id != kTestIcon) {
        // Unknown ids give an empty list.
        return {};
    }
    return {IconImage{16, 16, pixels.data()}};
}
