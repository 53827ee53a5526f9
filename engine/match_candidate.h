// One scored character of a cell, and the qsort order that puts the best score first.
#pragma once

#include "platform/win_types.h"

struct MatchCandidate {
    BYTE nCode;
    float fScore;
};

// qsort comparison: -1 when a scores higher than b, 1 when lower, 0 when equal.
int CompareCandidates(const void* a, const void* b);
