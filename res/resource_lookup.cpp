// The resource look-ups that the window layer calls: templates, strings and icons by id.
#include "platform/window/dialog_template.h"
#include "res/app_icon.h"
#include "res/dialog_templates.h"
#include "res/resource.h"

// Maps each of the three dialog ids to its template; any other id yields null, so callers must
// check before using the result.
const DialogTemplate* FindDialogTemplate(int id) {
    switch (id) {
    case IDD_ABOUTBOX:
        return &AboutDialogTemplate();
    case IDD_ASCIIART_DIALOG:
        return &MainDialogTemplate();
    case IDD_PROGRESS:
        return &ProgressDialogTemplate();
    default:
        return nullptr;
    }
}

// IDS_ABOUTBOX is the only string id known here; every other id gives null.
const char* FindStringResource(int id) {
    if (id == IDS_ABOUTBOX) {
        return "&About Glyphcast...";
    }
    return nullptr;
}

// The icon id gives two images, large first and then small; any other id gives an empty list.
std::vector<IconImage> FindIconResource(int id) {
    if (id != IDR_MAINFRAME) {
        return {};
    }
    return {{kLargeIconSize, kLargeIconSize, LargeIconPixels()},
            {kSmallIconSize, kSmallIconSize, SmallIconPixels()}};
}
