// The application object: starts control hosting, runs the main dialog modally and ends
// the program when it closes.
#pragma once

#include "platform/window/app.h"

class CAsciiArtApp : public CWinApp {
public:
    CAsciiArtApp() = default;
    ~CAsciiArtApp() override = default;

    BOOL InitInstance() override;
    int ExitInstance() override;

    DECLARE_MESSAGE_MAP()
};
