/*
 * Orders MatchCandidate entries for qsort by descending fScore, taking the difference in double.
 */
#include "engine/match_candidate.h"

int CompareCandidates(const void* a, const void* b) {
    const double difference = static_cast<double>(static_cast<const MatchCandidate*>(a)->fScore) -
                              static_cast<const MatchCandidate*>(b)->fScore;
    if (difference > 0.0) {
        return -1;
    }
    if (difference < 0.0) {
        return 1;
    }
    return 0;
}
