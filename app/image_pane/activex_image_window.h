// The wrapper of one image pane: every operation is one dispatch call to the hosted
// image-view control. It holds no data of its own.
#pragma once

#include "platform/fip_win_image.h"
#include "platform/window/wnd.h"

class CActiveXImageWindow : public CWnd {
public:
    CActiveXImageWindow() = default;
    ~CActiveXImageWindow() override;

    long LoadImageFile(LPCTSTR path);
    // The pane's image in-process, or null; valid until the image is cleared or replaced.
    fipWinImage* GetImage();
    long CreateImage(long width, long height, short shade, LPCTSTR name);
    long ClearImage();
    float FitImage();
    float ScaleImage(float factor);
    long LinkView(long viewId);
    long UnlinkView(long viewId);
    long GetViewId();
    long CreateBlankImage(long width, long height, long flags);
};
