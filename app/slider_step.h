// Where a slider goes for a horizontal scroll request.
#pragma once

#include "platform/win_types.h"

#include <optional>

// The new position for a scroll code, from the bar's current position and the thumb
// position of the message; none when the code moves nothing (Home, End, end of scroll)
// or the position would fall below 0. A page step moves by one, like a line step.
std::optional<int> ScrollTarget(UINT nSBCode, UINT nPos, int current);

// Text of the threshold box for a slider position: the position in hundredths.
void FormatThreshold(int position, char* buffer, int size);
