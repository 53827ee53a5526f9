// Dispatch calls on hosted controls, unpacked from the variable argument list.
#include "platform/dispatch.h"
#include "platform/window/ui_thread.h"
#include "platform/window/window_impl.h"
#include "platform/window/wnd.h"

#include <cstdarg>
#include <cstring>

using namespace window_detail;

namespace {

void StoreResult(VARTYPE vtRet, void* pvRet, const DispatchValue& result) {
    if (pvRet == nullptr) {
        return;
    }
    switch (vtRet) {
    case VT_I2:
        *static_cast<short*>(pvRet) = static_cast<short>(result.intVal);
        break;
    case VT_I4:
        *static_cast<long*>(pvRet) = static_cast<long>(result.intVal);
        break;
    case VT_R4:
        *static_cast<float*>(pvRet) = result.fltVal;
        break;
    case VT_I8:
        *static_cast<long long*>(pvRet) = result.intVal;
        break;
    default:
        break;
    }
}

// The arguments as pbParamInfo describes them; false for a type the layer cannot pass.
bool ReadArguments(const BYTE* pbParamInfo, va_list arguments, std::vector<DispatchValue>* out) {
    const size_t count =
        pbParamInfo == nullptr ? 0 : std::strlen(reinterpret_cast<const char*>(pbParamInfo));
    for (size_t i = 0; i < count; ++i) {
        DispatchValue value;
        value.vt = pbParamInfo[i];
        switch (value.vt) {
        case VT_I2:
            value.intVal = static_cast<short>(va_arg(arguments, int));
            break;
        case VT_I4:
            value.intVal = va_arg(arguments, long);
            break;
        case VT_R4:
            value.fltVal = static_cast<float>(va_arg(arguments, double));
            break;
        case VT_BSTR: {
            const char* text = va_arg(arguments, const char*);
            value.strVal = text == nullptr ? "" : text;
            break;
        }
        case VT_I8:
            value.intVal = va_arg(arguments, long long);
            break;
        default:
            return false;
        }
        out->push_back(std::move(value));
    }
    return true;
}

} // namespace

void CWnd::InvokeHelper(DISPID dwDispID, WORD, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                        ...) {
    StoreResult(vtRet, pvRet, DispatchValue{}); // zero until the call succeeds
    // Not through the window registry: the worker thread calls this too, and the control's
    // interface is fixed for the window's life.
    const auto* impl = reinterpret_cast<const WindowImpl*>(m_hWnd);
    IDispatchTarget* target = impl == nullptr ? nullptr : impl->dispatch;
    if (target == nullptr) {
        return;
    }
    std::vector<DispatchValue> arguments;
    va_list list;
    va_start(list, pbParamInfo);
    const bool read = ReadArguments(pbParamInfo, list, &arguments);
    va_end(list);
    if (!read) {
        return;
    }
    // The control belongs to the user-interface thread: a call from another thread runs
    // there and the caller waits, as a sent message does. Its images are then made from
    // that thread's heap, where the memory of earlier images is reused.
    DispatchValue result;
    if (OnUi([&] { return target->Invoke(dwDispID, arguments, &result); })) {
        StoreResult(vtRet, pvRet, result);
    }
}
