// Ids of the pane tests' dialog template and its two panes.
#pragma once

#include "platform/window/dialog_template.h"

enum PaneTestId {
    kPaneDialog = 700,
    kInputPane = 1045,
    kOutputPane = 1046,
};
