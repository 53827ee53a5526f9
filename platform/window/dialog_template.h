// Dialog templates held as data: the program's res/ files define them, the window
// layer builds dialogs from them. Positions are in dialog units.
#pragma once

#include "platform/win_types.h"

#include <cstdint>
#include <vector>

enum class ControlKind {
    PushButton,
    DefPushButton,
    CheckBox,    // automatic check box
    RadioButton, // automatic radio button
    GroupBox,
    StaticText,
    Icon, // static icon; caption unused, iconId names the icon resource
    Edit,
    HScrollBar,
    TreeView,
    ProgressBar,
    ImageView, // the hosted image-view control
};

struct DialogItemTemplate {
    int id; // control id (-1 for none)
    ControlKind kind;
    const char* caption; // "&" marks mnemonics; nullptr for none
    int x, y, cx, cy;    // dialog units
    DWORD style;         // WS_*, ES_*, BS_*, SS_*, TVS_* as they apply
    DWORD exStyle;       // WS_EX_*
    int iconId = 0;      // ControlKind::Icon only
};

struct DialogTemplate {
    int id;
    const char* caption;
    int x, y, cx, cy; // dialog units
    DWORD style;
    DWORD exStyle;
    const char* fontName; // "MS Sans Serif" stands for the platform's sans-serif UI font
    int fontPointSize;
    std::vector<DialogItemTemplate> items; // template order = tab order
};

// Defined by the program's resources (res/): the template with the given id, or null.
const DialogTemplate* FindDialogTemplate(int id);
// String table entry, or null when the string does not exist.
const char* FindStringResource(int id);

// One picture of an icon resource: rows from the top, pixels 0xAARRGGBB.
struct IconImage {
    int width;
    int height;
    const std::uint32_t* argb;
};
// The pictures of an icon resource (for example 32 x 32 and 16 x 16), or none.
std::vector<IconImage> FindIconResource(int id);
