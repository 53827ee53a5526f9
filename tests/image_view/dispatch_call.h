// Short forms for driving an image view through its dispatch interface in tests.
#pragma once

#include "platform/dispatch.h"
#include "platform/fip_win_image.h"
#include "platform/image_view/image_view_dispids.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Each value helper fills only the field its variant tag names and leaves the others zero or
// empty.
inline DispatchValue I2(long long v) {
    return {VT_I2, v, 0.0f, {}};
}
inline DispatchValue I4(long long v) {
    return {VT_I4, v, 0.0f, {}};
}
inline DispatchValue R4(float v) {
    return {VT_R4, 0, v, {}};
}
inline DispatchValue Bstr(std::string v) {
    return {VT_BSTR, 0, 0.0f, std::move(v)};
}

// Calls id and expects the control to accept the call.
inline DispatchValue Call(IDispatchTarget& target, DISPID id,
                          const std::vector<DispatchValue>& args = {}) {
    DispatchValue result;
    // EXPECT rather than ASSERT lets the test go on after a refused call, with the
    // default-constructed result returned.
    EXPECT_TRUE(target.Invoke(id, args, &result)) << "dispatch id " << id;
    return result;
}

inline fipWinImage* ImageOf(IDispatchTarget& target) {
    const DispatchValue result = Call(target, image_view::kDispGetImage);
    EXPECT_EQ(result.vt, VT_I8);
    // The control hands the image back as a 64-bit integer, cast back through intptr_t; a failed
    // VT_I8 check does not stop the cast.
    return reinterpret_cast<fipWinImage*>(static_cast<intptr_t>(result.intVal));
}

// GC_TEST_DATA wins when set, else the built-in directory: GC_TEST_DATA=/d and name "a.png" give
// "/d/a.png".
inline std::string TestDataPath(const char* name) {
    const char* dir = std::getenv("GC_TEST_DATA");
    return std::string(dir != nullptr ? dir : GC_SOURCE_TEST_DATA) + "/" + name;
}
