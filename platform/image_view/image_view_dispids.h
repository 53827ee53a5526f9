// Dispatch ids of the image-view control's methods.
#pragma once

#include "platform/win_types.h"

namespace image_view {

enum ImageViewDispId : DISPID {
    kDispLoadImageFile = 10,
    kDispGetImage = 11,
    kDispCreateImage = 12,
    kDispClearImage = 13,
    kDispFitImage = 14,
    kDispScaleImage = 15,
    kDispLinkView = 16,
    kDispUnlinkView = 17,
    kDispGetViewId = 23,
    kDispCreateBlankImage = 24,
};

} // namespace image_view
