/*
 * Each method forwards one call to the hosted control through InvokeHelper, naming its dispatch
 * id, the return variant type and a list of parameter types. The control's answer lands in a local
 * that starts at zero and is then returned. The return type constant must match that local's C++
 * type, and each parameter list must match the following arguments in count, order and type, or
 * the call reads the wrong values.
 */
#include "app/image_pane/activex_image_window.h"

#include "platform/dispatch.h"
#include "platform/image_view/image_view_dispids.h"

#include <cstdint>

using namespace image_view;

CActiveXImageWindow::~CActiveXImageWindow() = default;

long CActiveXImageWindow::LoadImageFile(LPCTSTR path) {
    long result = 0;
    // Static and null-terminated by the VTS macros; VTS_BSTR has the string path passed to the
    // control as a BSTR.
    static const BYTE params[] = VTS_BSTR;
    InvokeHelper(kDispLoadImageFile, DISPATCH_METHOD, VT_I4, &result, params, path);
    return result;
}

fipWinImage* CActiveXImageWindow::GetImage() {
    // A pointer-sized result: the address does not fit a 32-bit integer on 64-bit builds.
    long long result = 0;
    InvokeHelper(kDispGetImage, DISPATCH_METHOD, VT_I8, &result, nullptr);
    // Through intptr_t the 64-bit value becomes an address; on a 32-bit build only its low half is
    // kept.
    return reinterpret_cast<fipWinImage*>(static_cast<intptr_t>(result));
}

long CActiveXImageWindow::CreateImage(long width, long height, short shade, LPCTSTR name) {
    long result = 0;
    // Four entries for four arguments: shade goes as a 16-bit integer, name as a BSTR.
    static const BYTE params[] = VTS_I4 VTS_I4 VTS_I2 VTS_BSTR;
    InvokeHelper(kDispCreateImage, DISPATCH_METHOD, VT_I4, &result, params, width, height, shade,
                 name);
    return result;
}

long CActiveXImageWindow::ClearImage() {
    long result = 0;
    // A null parameter list means the call passes no arguments.
    InvokeHelper(kDispClearImage, DISPATCH_METHOD, VT_I4, &result, nullptr);
    return result;
}

float CActiveXImageWindow::FitImage() {
    float result = 0.0f;
    InvokeHelper(kDispFitImage, DISPATCH_METHOD, VT_R4, &result, nullptr);
    return result;
}

float CActiveXImageWindow::ScaleImage(float factor) {
    float result = 0.0f;
    static const BYTE params[] = VTS_R4;
    InvokeHelper(kDispScaleImage, DISPATCH_METHOD, VT_R4, &result, params, factor);
    return result;
}

long CActiveXImageWindow::LinkView(long viewId) {
    long result = 0;
    static const BYTE params[] = VTS_I4;
    InvokeHelper(kDispLinkView, DISPATCH_METHOD, VT_I4, &result, params, viewId);
    return result;
}

long CActiveXImageWindow::UnlinkView(long viewId) {
    long result = 0;
    static const BYTE params[] = VTS_I4;
    InvokeHelper(kDispUnlinkView, DISPATCH_METHOD, VT_I4, &result, params, viewId);
    return result;
}

long CActiveXImageWindow::GetViewId() {
    long result = 0;
    InvokeHelper(kDispGetViewId, DISPATCH_METHOD, VT_I4, &result, nullptr);
    return result;
}

long CActiveXImageWindow::CreateBlankImage(long width, long height, long flags) {
    long result = 0;
    static const BYTE params[] = VTS_I4 VTS_I4 VTS_I4;
    InvokeHelper(kDispCreateBlankImage, DISPATCH_METHOD, VT_I4, &result, params, width, height,
                 flags);
    return result;
}
