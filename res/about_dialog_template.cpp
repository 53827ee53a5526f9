// Template of the About box: what the program does and how to use it.
#include "res/dialog_templates.h"
#include "res/resource.h"

#include "platform/window/window_styles.h"

namespace {

// Static text is shown but is not a tab stop, so keyboard focus never lands on these lines.
constexpr DWORD kText = WS_CHILD | WS_VISIBLE | SS_LEFT;
// The only style in this box with WS_TABSTOP; BS_DEFPUSHBUTTON marks OK as the dialog's default
// button.
constexpr DWORD kOk = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
// Group boxes only frame related texts: they take no focus, and like every control here except OK
// they use IDC_STATIC as their id.
constexpr DWORD kGroup = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
// Used once, for the program icon in the top-left corner, which is drawn with a border around it.
constexpr DWORD kIcon = WS_CHILD | WS_VISIBLE | WS_BORDER | SS_ICON;

} // namespace

// Builds the About box template on the first call and returns that same object on every later
// call.
const DialogTemplate& AboutDialogTemplate() {
    // Fields in order: dialog id, caption, position, size 490 x 354, window style, extended style,
    // the font that DS_SETFONT asks for and its point size, then the controls. Each control gives
    // id, kind, text, x, y, width, height, style and extended style, and the icon adds the
    // resource it shows. The numbers share the dialog's units. OK at y 324 with height 14 ends at
    // 338, inside the 354 height. The left column's texts end at x 221 (15 + 206), before the
    // right-hand groups start near x 250.
    static const DialogTemplate tmpl{
        IDD_ABOUTBOX,
        "About Glyphcast",
        0,
        0,
        490,
        354,
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
        0,
        "MS Sans Serif",
        8,
        {
            {IDC_STATIC, ControlKind::StaticText, "Glyphcast Version 1.1.0.0", 40, 10, 119, 8,
             kText, 0},
            {IDOK, ControlKind::DefPushButton, "OK", 212, 324, 50, 14, kOk, 0},
            {IDC_STATIC, ControlKind::StaticText,
             "ASCII art is the process of taking a given image and representing it with ASCII "
             "characters - that's letters, numbers, etc...",
             15, 65, 206, 22, kText, 0},
            {IDC_STATIC, ControlKind::StaticText,
             "Choose the source image by clicking the Load Image button and selecting the "
             "appropriate picture file.  When loaded, the image will be displayed in the left pane "
             "in the application",
             15, 88, 206, 28, kText, 0},
            {IDC_STATIC, ControlKind::StaticText,
             "With an image loaded, all you have to do is click the Glyphcast button to see what "
             "an ASCII art representation looks like.  The process can be slow for large images - "
             "a progress bar will keep you informed.",
             15, 122, 206, 36, kText, 0},
            {IDC_STATIC, ControlKind::StaticText,
             "Both the input image and the ASCII art are displayed in functional windows.  Click "
             "one of the windows to activate it.  ",
             15, 162, 206, 21, kText, 0},
            {IDC_STATIC, ControlKind::StaticText,
             "In either window you can pan the image by dragging the mouse with the left button "
             "down.and zoom in/out with the mouse wheel or double-left-click to center the image "
             "in the pane.",
             15, 184, 204, 29, kText, 0},
            {IDC_STATIC, ControlKind::StaticText,
             "Changing the text-size with the slider will produce different results.  Smaller text "
             "reveals more detail in the resulting ASCII art. You can play around with this "
             "setting to see what produces the best output.",
             257, 34, 212, 30, kText, 0},
            {IDC_STATIC, ControlKind::StaticText,
             "The Character Likeness slider adjusts the threshold that controls how much a "
             "character must match a given block of the image in order to be use in the final "
             "ASCII art.  ",
             257, 246, 212, 29, kText, 0},
            {IDC_STATIC, ControlKind::StaticText,
             "The best matching character for a given image block is always selected, but if it "
             "does not fit well enough (as defined by this threshold) the output will have a blank "
             "space instead of a character.",
             257, 280, 214, 32, kText, 0},
            {IDC_STATIC, ControlKind::StaticText,
             "There is a list of ASCII characters shown in the middle of the application.  You can "
             "hand select which characters will be used in the ASCII art.  By default, all the "
             "common letters and numbers are used.",
             259, 64, 213, 34, kText, 0},
            {IDC_STATIC, ControlKind::GroupBox, "Character Selection and Text Size Adjustment", 251,
             18, 224, 84, kGroup, 0},
            {IDC_STATIC, ControlKind::GroupBox, "The Basics", 7, 49, 221, 175, kGroup, 0},
            {IDC_STATIC, ControlKind::StaticText,
             "If you can't get the detail you're looking for in your ASCII art, you can try "
             "magnifying the input image.  This will have an effect similar to reducing the text "
             "size.  Note that the larger the image is, the longer the ASCII art generation takes.",
             257, 126, 213, 33, kText, 0},
            {IDC_STATIC, ControlKind::GroupBox, "Scale Up By 2X Button", 251, 111, 222, 57, kGroup,
             0},
            {IDC_STATIC, ControlKind::GroupBox, "Character Likeness / Corr Coef Threshold", 250,
             232, 223, 87, kGroup, 0},
            {IDC_STATIC, ControlKind::GroupBox, "Saving Your Art", 7, 278, 223, 38, kGroup, 0},
            {IDC_STATIC, ControlKind::StaticText,
             "After you've created something you like, you can save it out as an image file (.jpg) "
             "or as an ASCII text(.txt) file.  ",
             17, 292, 202, 21, kText, 0},
            {IDC_STATIC, ControlKind::Icon, nullptr, 13, 14, 20, 20, kIcon, 0, IDR_MAINFRAME},
            {IDC_STATIC, ControlKind::StaticText,
             "Smoothing your input image will blur high detail areas and may make them easier to "
             "represent with ASCII characters.  Applying a Smooth to your input may give you a "
             "better ASCII art result.",
             257, 186, 213, 33, kText, 0},
            {IDC_STATIC, ControlKind::GroupBox, "Smooth Button", 251, 170, 222, 57, kGroup, 0},
            {IDC_STATIC, ControlKind::GroupBox, "ASCII Art Modes", 6, 228, 222, 45, kGroup, 0},
            {IDC_STATIC, ControlKind::StaticText,
             "There are 3 different ways to generate your ASCII Art : Black and White, Sparse "
             "Color or Dense Color.  Rollover the modes in the main window and tooltips will  "
             "describe each.",
             16, 242, 202, 29, kText, 0},
            {IDC_STATIC, ControlKind::StaticText, "Pictures drawn in letters", 40, 21, 119, 8,
             kText, 0},
            {IDC_STATIC, ControlKind::StaticText, "Made with Qt, FreeImage and FreeType", 41, 32,
             150, 8, kText, 0},
        },
    };
    // A reference to the function's static object, which lives until the program ends, so callers
    // may keep it.
    return tmpl;
}
