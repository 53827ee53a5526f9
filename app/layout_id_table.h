// The controls of the main dialog that are laid out proportionally and disabled while a
// conversion runs: every control of its template once.
#pragma once

constexpr int kLayoutCount = 31;

extern const int LayoutIdTable[kLayoutCount];
