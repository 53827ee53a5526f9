// Ids of the window tests' own templates and controls.
#pragma once

#include "platform/window/dialog_template.h"

// Looked up by FindDialogTemplate, FindStringResource and FindIconResource.
enum TestResourceId {
    kControlsDialog = 500,
    kModelessDialog = 501,
    kHostingDialog = 502,
    kTestString = 101,
    kTestIcon = 128,
};

// These numbers show up in the recorded calls, such as "OnCommand:1001" for kGoButton.
enum TestControlId {
    kGoButton = 1001,
    kCheckBox = 1002,
    kRadioA = 1003,
    kRadioB = 1004,
    kRadioC = 1005,
    kStatsBox = 1006,
    kValueBox = 1007,
    kSlider = 1008,
    kTree = 1009,
    kGroup = 1010,
    kLabel = 1011,
    kProgress = 1012,
    kWrapButton = 1013,
    kIcon = 1014,
    kPane = 1015,
};
