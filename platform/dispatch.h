// The dispatch interface through which the program drives a hosted control by id.
#pragma once

#include "platform/win_types.h"

#include <string>
#include <vector>

enum : VARTYPE {
    VT_EMPTY = 0,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_BSTR = 8,
    VT_I8 = 20, // pointer-sized values (an in-process address) travel as VT_I8
};

constexpr WORD DISPATCH_METHOD = 1;

// One argument or result of a dispatch call.
struct DispatchValue {
    VARTYPE vt = VT_EMPTY;
    long long intVal = 0; // VT_I2, VT_I4, VT_I8
    float fltVal = 0.0f;  // VT_R4
    std::string strVal;   // VT_BSTR
};

// Implemented by every hosted control. Invoke may be called from any thread; the
// control itself makes the calls safe against its painting.
class IDispatchTarget {
public:
    virtual ~IDispatchTarget() = default;
    // Returns false for an unknown id or wrong arguments; *result receives the result.
    virtual bool Invoke(DISPID id, const std::vector<DispatchValue>& args,
                        DispatchValue* result) = 0;
};
