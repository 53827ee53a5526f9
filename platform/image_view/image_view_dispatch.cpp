// The control's dispatch interface: argument checks and results by dispatch id.
#include "platform/image_view/image_view_dispids.h"
#include "platform/image_view/image_view_widget.h"

#include <cstdint>

namespace image_view {
namespace {

// VT_I2, VT_I4 and VT_I8 all count as integers, so a caller may pass an integer of any of these
// widths where VT_I4 is declared.
bool IsInteger(const DispatchValue& value) {
    return value.vt == VT_I2 || value.vt == VT_I4 || value.vt == VT_I8;
}

// The argument count must match exactly. A VT_I4 slot takes any integer type, and every other slot
// needs its exact type. For example, {VT_I4, VT_BSTR} accepts (VT_I2, VT_BSTR) but not (VT_R4,
// VT_BSTR).
bool HasArgs(const std::vector<DispatchValue>& args, std::initializer_list<VARTYPE> types) {
    if (args.size() != types.size()) {
        return false;
    }
    size_t i = 0;
    for (VARTYPE type : types) {
        const DispatchValue& arg = args[i++];
        const bool matches = type == VT_I4 ? IsInteger(arg) : arg.vt == type;
        if (!matches) {
            return false;
        }
    }
    return true;
}

DispatchValue IntResult(VARTYPE type, long long value) {
    DispatchValue result;
    result.vt = type;
    result.intVal = value;
    return result;
}

DispatchValue FloatResult(float value) {
    DispatchValue result;
    result.vt = VT_R4;
    result.fltVal = value;
    return result;
}

// Values outside 1 to INT32_MAX, such as -5 or 2^32, become 0.
int ToViewId(const DispatchValue& value) {
    return value.intVal > 0 && value.intVal <= INT32_MAX ? static_cast<int>(value.intVal) : 0;
}

} // namespace

bool ImageViewWidget::Invoke(DISPID id, const std::vector<DispatchValue>& args,
                             DispatchValue* result) {
    DispatchValue out;
    bool known = true;
    switch (id) {
    case kDispLoadImageFile:
        known = HasArgs(args, {VT_BSTR});
        if (known) {
            // The boolean result becomes 1 or 0.
            out = IntResult(VT_I4, loadImageFile(args[0].strVal));
        }
        break;
    case kDispGetImage:
        known = HasArgs(args, {});
        if (known) {
            // The address is pointer-sized; a 32-bit result would cut it.
            out = IntResult(VT_I8, static_cast<long long>(reinterpret_cast<intptr_t>(image())));
        }
        break;
    case kDispCreateImage:
        known = HasArgs(args, {VT_I4, VT_I4, VT_I4, VT_BSTR});
        if (known) {
            // The third argument is the grey level of the placeholder; the name is unused.
            const long long grey = args[2].intVal;
            // The grey level is clamped before it is narrowed to int. For example, 300 becomes 255
            // and -4 becomes 0.
            out = IntResult(VT_I4, createImage(args[0].intVal, args[1].intVal,
                                               grey < 0     ? 0
                                               : grey > 255 ? 255
                                                            : int(grey)));
        }
        break;
    case kDispClearImage:
        known = HasArgs(args, {});
        if (known) {
            clearImage();
            out = IntResult(VT_I4, 1);
        }
        break;
    case kDispFitImage:
        known = HasArgs(args, {});
        if (known) {
            out = FloatResult(fitImage());
        }
        break;
    case kDispScaleImage:
        known = HasArgs(args, {VT_R4});
        if (known) {
            // The result echoes the factor on success and is 0 on failure, so the caller can tell
            // the two apart.
            out = FloatResult(scaleImage(args[0].fltVal) ? args[0].fltVal : 0.0f);
        }
        break;
    case kDispLinkView:
    case kDispUnlinkView:
        known = HasArgs(args, {VT_I4});
        if (known) {
            const int other = ToViewId(args[0]);
            // Link and unlink share the argument check. Their boolean results become 1 or 0.
            out = IntResult(VT_I4, id == kDispLinkView ? linkView(other) : unlinkView(other));
        }
        break;
    case kDispGetViewId:
        known = HasArgs(args, {});
        if (known) {
            out = IntResult(VT_I4, viewId());
        }
        break;
    case kDispCreateBlankImage:
        // The third argument (-1) is accepted and not used.
        known = HasArgs(args, {VT_I4, VT_I4, VT_I4});
        if (known) {
            out = IntResult(VT_I4, createBlankImage(args[0].intVal, args[1].intVal));
        }
        break;
    default:
        // An unknown id returns false and leaves the result at a default value.
        known = false;
        break;
    }
    // The result is written even when the arguments did not match, in which case it is the default
    // value.
    if (result != nullptr) {
        *result = out;
    }
    return known;
}

} // namespace image_view
